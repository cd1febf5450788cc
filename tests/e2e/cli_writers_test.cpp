// Two writers of one catalogue file: --update holds the writers' lock from its read to its
// write, so that a second one waits and either writes after the first or says why not.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "e2e/cli_support.h"
#include "platform/files/writer_lock.h"
#include "support/program_test.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

class CliWritersTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        std::ofstream(work.path("VELK.DRV")) << "C: " << work.path("one") << " = ONE\n"
                                             << "D: " << work.path("two") << " = TWO\n"
                                             << "E: " << work.path("old") << " = OLD\n";
        work.file("one/A.TXT", 1);
        work.file("two/B.TXT", 2);
        work.file("old/C.TXT", 3);
    }
    // The labels of the volumes the catalogue file holds, in order; "?" when unreadable.
    std::string labels() {
        const bool read = readCatalogBack(work.path("VELK.CAT"));
        std::string names;
        for (int i = 1; read && i <= catalog.volumeTable.count(); ++i)
            names += catalog.volumeTable[i]->name.str().substr(0, 3) + " ";
        return read ? names : "?";
    }

    TempTree work;
};

} // namespace

TEST_F(CliWritersTest, AnUpdateWhileAnotherWriterHoldsTheLockWaitsThenFailsLeavingTheFile) {
    ASSERT_EQ(runCli(work.root(), "--update E:").code, 0);
    const std::string before = fileBytes(work.path("VELK.CAT"));
    WriterLock held;
    ASSERT_EQ(lockWriter(work.path("VELK.CAT"), held), WriterLockResult::Held);
    CliOutcome r = runCli(work.root(), "--update C:");
    unlockWriter(held);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "velkor: VELK.CAT is being written by another program\n");
    EXPECT_EQ(fileBytes(work.path("VELK.CAT")), before);
    EXPECT_EQ(runCli(work.root(), "--update C:").code, 0) << "the lock is given back";
}

TEST_F(CliWritersTest, TwoUpdatesAtOnceAlwaysLeaveBothOrOneWholeOutcome) {
    for (int round = 0; round < 25; ++round) {
        work.remove("VELK.CAT");
        ASSERT_EQ(runCli(work.root(), "--update E:").code, 0);
        const std::string command =
            "cd '" + work.root() +
            "' || exit 1; { '" VELKOR_BINARY "' --update C: >c.out 2>c.err; "
            "echo $? >c.code; } & { '" VELKOR_BINARY "' --update D: >d.out 2>d.err; "
            "echo $? >d.code; } & wait";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const bool one = fileBytes(work.path("c.code")) == "0\n";
        const bool two = fileBytes(work.path("d.code")) == "0\n";
        // A writer that gave up says so, and leaves the other's outcome whole.
        const std::string busy = "velkor: VELK.CAT is being written by another program\n";
        if (!one) {
            EXPECT_EQ(fileBytes(work.path("c.err")), busy) << fileBytes(work.path("c.code"));
        }
        if (!two) {
            EXPECT_EQ(fileBytes(work.path("d.err")), busy) << fileBytes(work.path("d.code"));
        }
        std::string expected = "OLD ";
        if (one)
            expected = "OLD ONE ";
        if (two)
            expected += "TWO ";
        ASSERT_EQ(labels(), expected) << "round " << round;
    }
}

} // namespace velkor
