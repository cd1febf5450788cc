// --list through the real binary: the same bytes as the listing the full screen writes to a
// print file, into a file or a pipe, and a clear failure when there is nothing to list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "base/options.h"
#include "browse/list_catalog.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "e2e/cli_support.h"
#include "shell/option_file.h"
#include "support/catalog_bytes.h"
#include "support/option_file_writer.h"
#include "support/program_test.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

class CliListTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        TestOptionFile values;
        values.catalogFileName = "DISKS.CAT";
        values.fileLineFormat = "F/s d t K V S";
        ASSERT_TRUE(writeTestOptionFile(work.path("VELK.OPT"), values));
        std::ofstream(work.path("VELK.DRV")) << "C: " << work.path("tree") << " = Work\n"
                                             << "D: " << work.path("other") << " = Other\n";
        work.file("tree/README.TXT", 10, 1600000000);
        work.file("tree/DOCS/A.DOC", 20, 1600000000);
        work.file("other/DEEP/ER/B.BIN", 123456, 1500000000);
    }

    // The listing of the full screen: List to a print file, not separately.
    std::string fullScreenListing() {
        std::string text = fileBytes(work.path("VELK.OPT"));
        EXPECT_TRUE(parseOptionFile(text));
        EXPECT_TRUE(readCatalogBack(work.path("DISKS.CAT")));
        ListOutput out;
        out.fd = ::open(work.path("FULL.PRN").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        shell.printFileName = "FULL.PRN";
        term().type("N");
        listCatalog(out);
        EXPECT_TRUE(term().keys.empty());
        return fileBytes(work.path("FULL.PRN"));
    }

    TempTree work;
};

} // namespace

TEST_F(CliListTest, WritesTheFullScreenListingToAFileOrAPipe) {
    ASSERT_EQ(runCli(work.root(), "--update C:").code, 0);
    ASSERT_EQ(runCli(work.root(), "--update D:").code, 0);
    const std::string expected = fullScreenListing();
    ASSERT_NE(expected.find("README.TXT"), std::string::npos) << expected;
    ASSERT_NE(expected.find("\\DEEP\\ER\\"), std::string::npos) << expected;

    CliOutcome listed = runCli(work.root(), "--list");
    EXPECT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(listed.err, "");
    EXPECT_EQ(listed.out, expected);

    std::string piped = "cd '" + work.root() +
                        "' && '" VELKOR_BINARY
                        "' --list --catalog disks.cat </dev/null | cat >piped.txt";
    ASSERT_EQ(std::system(piped.c_str()), 0);
    EXPECT_EQ(fileBytes(work.path("piped.txt")), expected) << "through a pipe";
}

TEST_F(CliListTest, NothingToListFails) {
    struct Case {
        std::string arguments, err;
    };
    const Case cases[] = {
        {"--list", "velkor: DISKS.CAT does not exist\n"},
        {"--list --catalog EMPTY.CAT", "velkor: EMPTY.CAT is not a catalog file\n"},
        {"--list --options NONE.OPT", "velkor: VELK.CAT does not exist\n"},
    };
    std::ofstream(work.path("EMPTY.CAT")).flush();
    for (const Case& c : cases) {
        CliOutcome r = runCli(work.root(), c.arguments);
        EXPECT_EQ(r.code, 1) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_EQ(r.err, c.err) << c.arguments;
    }
}

// A catalogue of many volumes listed and left at the end: the sanitizer build's leak check
// finds nothing held at exit (the pools of records hand their memory back).
TEST_F(CliListTest, ACatalogueOfFiveThousandVolumesLeavesNothingAtExit) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += catfile::volumeRecord("V" + std::to_string(i), 100, 200) +
                 catfile::subdirRecord("\\") + catfile::fileRecord("A.TXT", 1) +
                 catfile::descRecord("one of many");
    writeFile(work.path("DISKS.CAT"), bytes);
    CliOutcome r = runCli(work.root(), "--list");
    EXPECT_EQ(r.code, 0) << r.err.substr(0, 2000);
    EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err.substr(0, 2000);
    EXPECT_NE(r.out.find("V4999"), std::string::npos);
}

} // namespace velkor
