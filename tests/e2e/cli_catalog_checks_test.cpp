// The command line and files that are no catalogue, or a catalogue cut short: nothing is
// taken for a catalogue that is none, and nothing is written over either.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "e2e/cli_support.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

class CliCatalogChecksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(work.path("VELK.DRV")) << "C: " << work.path("tree") << " = Work\n";
        work.file("tree/README.TXT", 10);
        work.file("tree/Z/ZZ.TXT", 20);
    }
    CliOutcome run(const std::string& arguments) { return runCli(work.root(), arguments); }

    TempTree work;
};

std::string randomBytes(std::size_t n) {
    std::mt19937 random(26);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    // A file that starts like a volume record is a cut catalogue, not a stranger.
    bytes[0] = 'x';
    return bytes;
}

} // namespace

TEST_F(CliCatalogChecksTest, AFileThatIsNoCatalogueIsRefusedAndNeverWritten) {
    struct Case {
        const char* name;
        std::string bytes;
    } files[] = {
        {"NOTES.TXT", "tcp 6\nudp 17\nThese are notes, and no catalogue at all.\n"},
        {"RANDOM.BIN", randomBytes(100 * 1024)},
        {"EMPTY.CAT", ""},
    };
    const char* runs[] = {"--update C: --catalog ", "--find '*' --catalog ", "--list --catalog "};
    for (const Case& file : files)
        for (const char* arguments : runs) {
            work.write(file.name, file.bytes);
            CliOutcome r = run(arguments + std::string(file.name));
            EXPECT_EQ(r.code, 1) << arguments << file.name;
            EXPECT_EQ(r.err, "velkor: " + std::string(file.name) + " is not a catalog file\n")
                << arguments << file.name;
            EXPECT_EQ(r.out, "") << arguments << file.name;
            EXPECT_EQ(fileBytes(work.path(file.name)), file.bytes) << arguments << file.name;
        }
}

namespace {

// The catalogue without what changes between two updates of the same folder: the records of
// the disk's used and free bytes (other programs write to the disk) and the volume's date of
// its last update (the two updates may fall into different seconds).
std::string withoutSpaceOrDate(std::string bytes) {
    for (const char* kind : {"xu", "xf"})
        for (std::size_t at; (at = bytes.find(kind)) != std::string::npos;)
            bytes.erase(at, bytes.find('.', at) + 1 - at);
    // V, the label's length and label, used and free space, then the date.
    if (bytes.size() > 2 && bytes[0] == 'V') {
        const std::size_t date = 2 + static_cast<unsigned char>(bytes[1]) + 8;
        if (bytes.size() >= date + 4)
            bytes.replace(date, 4, 4, '\0');
    }
    return bytes;
}

} // namespace

TEST_F(CliCatalogChecksTest, UpdateRefusesACatalogueCutShortUnlessToldToRepairIt) {
    ASSERT_EQ(run("--update C:").code, 0);
    const std::string whole = fileBytes(work.path("VELK.CAT"));
    ASSERT_GT(whole.size(), 3u);
    const std::string cut = whole.substr(0, whole.size() - 3); // inside the last record
    work.write("VELK.CAT", cut);
    const std::string message =
        "velkor: VELK.CAT ends in the middle of a record; what was read before it is kept\n";

    CliOutcome refused = run("--update C:");
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, message + "velkor: VELK.CAT is left as it was; --repair writes what "
                                     "was read over it\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(fileBytes(work.path("VELK.CAT")), cut);

    CliOutcome listed = run("--list");
    EXPECT_EQ(listed.err, message) << "the listing says so too";
    EXPECT_EQ(fileBytes(work.path("VELK.CAT")), cut);

    CliOutcome repaired = run("--update C: --repair");
    EXPECT_EQ(repaired.code, 0) << repaired.err;
    EXPECT_EQ(repaired.err, message);
    EXPECT_EQ(withoutSpaceOrDate(fileBytes(work.path("VELK.CAT"))), withoutSpaceOrDate(whole))
        << "what was read, and the drive again";
    EXPECT_EQ(run("--update C:").code, 0) << "a whole catalogue again";
}

TEST_F(CliCatalogChecksTest, RepairIsASwitchOfUpdateOnly) {
    EXPECT_EQ(run("--update C: --repair --repair").code, 2);
    EXPECT_EQ(run("--list --repair").code, 2);
}

} // namespace velkor
