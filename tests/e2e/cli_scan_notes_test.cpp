// --update says what the full screen says while it reads a drive: each directory or archive
// it could not read and each count of what it left out, one line on standard error, and the
// summary line counts them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/cli_support.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

bool haveTools(const char* tools) {
    return std::system(("for t in " + std::string(tools) +
                        "; do command -v $t >/dev/null 2>&1 || exit 1; done")
                           .c_str()) == 0;
}

class CliScanNotesTest : public ::testing::Test {
  protected:
    CliOutcome run(const std::string& arguments) { return runCli(work.root(), arguments); }
    TempTree work;
};

} // namespace

TEST_F(CliScanNotesTest, WhatTheScanLeftOutIsNamedLineByLineAndCounted) {
    work.file("tree/KEPT.TXT", 1);
    work.file("tree/.hidden", 1);
    work.file("tree/.git/config", 1);
    work.file("tree/SUB/.secret", 1);
    work.write("tree/BAD.ZIP", std::string("PK\x03\x04", 4) + "garbage that is no archive");
    const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG";
    work.dir("tree/" + deep + "/HHHHHHHH");
    std::ofstream(work.path("VELK.DRV")) << "C: " << work.path("tree") << " = WORK\n";

    CliOutcome r = run("--update C:");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "1 volume, 9 subdirectories, 2 files, 0 members; 2 added, 0 modified, 0 "
                     "deleted; 1 archive not read, 3 hidden entries left out, 1 subdirectory "
                     "nested too deeply\n");
    for (const char* line : {
             "velkor: \\: 1 files are hidden and will not be cataloged\n",
             "velkor: \\: 1 subdirectories are hidden and will not be cataloged\n",
             "velkor: error reading \\BAD.ZIP\n",
             "velkor: \\SUB\\: 1 files are hidden and will not be cataloged\n",
             "velkor: \\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\: 1 "
             "subdirectories are nested too deeply and will not be cataloged\n",
         })
        EXPECT_NE(r.err.find(line), std::string::npos) << line << "in:\n" << r.err;
}

// libarchive is loaded when the first tar is read: a name that finds no library, or a library
// without libarchive's functions, leaves the tar an archive not read, as a damaged one is,
// while the ZIP beside it, which the program reads itself, lists its members.
TEST_F(CliScanNotesTest, WithoutLibarchiveATarIsAnArchiveNotRead) {
    if (!haveTools("zip"))
        GTEST_SKIP() << "zip is not installed";
    work.write("tree/SEED.TAR", fileBytes(VELKOR_SOURCE_DIR "/tests/fixtures/archives/seed.tar"));
    work.file("tree/A.TXT", 5);
    work.file("tree/B.TXT", 7);
    ASSERT_EQ(std::system(("cd '" + work.path("tree") + "' && zip -q TWO.ZIP A.TXT B.TXT").c_str()),
              0);
    std::ofstream(work.path("VELK.DRV")) << "C: " << work.path("tree") << " = WORK\n";

    const std::string notRead = "1 volume, 1 subdirectory, 4 files, 2 members; 4 added, 0 "
                                "modified, 0 deleted; 1 archive not read\n";
    struct Case {
        const char* prefix;
        std::string out, err;
    } cases[] = {
        {"unset VELKOR_LIBARCHIVE;",
         "1 volume, 1 subdirectory, 4 files, 5 members; 4 added, 0 modified, 0 deleted\n", ""},
        {"VELKOR_LIBARCHIVE=libvelkor-no-such-library.so.0", notRead,
         "velkor: error reading \\SEED.TAR\n"},
        {"VELKOR_LIBARCHIVE=libz.so.1", notRead, "velkor: error reading \\SEED.TAR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        work.remove("VELK.CAT");
        CliOutcome r = runCli(work.root(), "--update C:", c.prefix);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// A damaged directory of a disk image is a read error, as the full screen says, and not a
// directory that may not be read.
TEST_F(CliScanNotesTest, ADamagedImageDirectoryIsAReadError) {
    if (!haveTools("mkfs.fat mmd mcopy"))
        GTEST_SKIP() << "dosfstools or mtools are not installed";
    work.file("x.txt", 3);
    const std::string image = work.path("f.img");
    // A 1.44 MB floppy: its data area (and DIR1, its first cluster) starts at byte 16896.
    const std::string make = "truncate -s 1440K '" + image + "' && mkfs.fat -n DAMAGE '" + image +
                             "' >/dev/null && MTOOLS_SKIP_CHECK=1 mmd -i '" + image +
                             "' ::/DIR1 && MTOOLS_SKIP_CHECK=1 mcopy -i '" + image + "' '" +
                             work.path("x.txt") + "' ::/DIR1/ && truncate -s 16996 '" + image + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::ofstream(work.path("VELK.DRV")) << "A: " << image << "\n";

    CliOutcome r = run("--update A:");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "velkor: read error: \\DIR1\\ was not read; its entries are kept\n");
    EXPECT_NE(r.out.find("; 1 directory not read\n"), std::string::npos) << r.out;
}

} // namespace velkor
