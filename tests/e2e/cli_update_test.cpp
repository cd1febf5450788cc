// --update through the real binary: a tree read into a new catalogue, then only its changes,
// and the failures that must leave the old catalogue file as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "e2e/cli_support.h"
#include "support/program_test.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Runs --update through the real binary and compares its summary, errors, exit code and saved
// catalogue with what the tree on disk calls for. SetUp() maps C: to a labelled folder and D: to
// one without a label, and tests extend or overwrite that map as they need. To check records, a
// test reads the saved file into this process, which drops the records read before, so files are
// looked up again after each read. The failure test compares the file byte for byte instead.
class CliUpdateTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        std::ofstream(work.path("VELK.DRV")) << "C: " << work.path("tree") << " = Work\n"
                                             << "D: " << work.path("bare") << "\n";
        work.dir("bare");
    }

    CliOutcome run(const std::string& arguments, const std::string& prefix = "") {
        return runCli(work.root(), arguments, prefix);
    }

    // The catalogue file read into this process.
    bool readBack(const std::string& name = "VELK.CAT") { return readCatalogBack(work.path(name)); }
    bool writeBack() { return writeCatalogBack(work.path("VELK.CAT")); }
    // Stored names are padded with spaces to 12 characters, so a shorter name has to be followed
    // by a space: B.DO does not match B.DOC. The plain comparison serves names that fill the
    // field, such as README12.TXT. Paths end in a backslash, and the root is a single one.
    static FileRec* fileNamed(const std::string& path, const std::string& name) {
        for (SubdirRec* s = catalog.volumeTable[1]->firstSubdir; s; s = s->next)
            if (fullPath(*s) == path)
                for (FileRec* f = s->firstFile; f; f = f->next)
                    if (f->name.str().starts_with(name + " ") || f->name.str() == name)
                        return f;
        return nullptr;
    }
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(work.path("out")))
            names.push_back(e.path().filename().string());
        return names;
    }

    TempTree work;
};

bool haveZip() {
    return std::system("command -v zip >/dev/null 2>&1") == 0;
}

} // namespace

TEST_F(CliUpdateTest, ReadsATreeAndThenOnlyItsChangesKeepingDescriptions) {
    if (!haveZip())
        GTEST_SKIP() << "zip is not installed";
    // One fixed time for the files of the tree, so the second update finds only the differences
    // made on purpose.
    const std::time_t then = 1600000000;
    work.file("tree/README.TXT", 10, then);
    work.file("tree/DOCS/A.DOC", 20, then);
    work.file("tree/DOCS/B.DOC", 30, then);
    work.file("tree/OLD/C.BIN", 5, then);
    // These two lie outside tree, so they count only as the 2 members of PACK.ZIP. The 5 files are
    // README.TXT, A.DOC, B.DOC, C.BIN and the archive itself.
    work.file("one.txt", 100);
    work.file("two.txt", 200);
    ASSERT_EQ(
        std::system(("cd '" + work.root() + "' && zip -q tree/PACK.ZIP one.txt two.txt").c_str()),
        0);

    CliOutcome first = run("--update C:");
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, "1 volume, 3 subdirectories, 5 files, 2 members; 5 added, 0 modified, "
                         "0 deleted\n");
    EXPECT_EQ(first.err, "") << "no progress line when standard error is no terminal";

    ASSERT_TRUE(readBack());
    ASSERT_EQ(catalog.volumeTable.count(), 1);
    EXPECT_EQ(catalog.volumeTable[1]->name.str(), "WORK       ");
    FileRec* readme = fileNamed("\\", "README.TXT");
    ASSERT_NE(readme, nullptr);
    readme->description = newDescLine();
    readme->description->text = "kept across updates";
    ASSERT_TRUE(writeBack());

    work.file("tree/DOCS/B.DOC", 31, then + 60); // modified
    work.file("tree/DOCS/NEW.TXT", 7, then);     // added
    work.remove("tree/OLD");                     // its file deleted, and the subdirectory
    // A small letter without the colon names the same drive. Of 5 files one goes and one comes,
    // which leaves 5; with OLD gone, the root and DOCS remain.
    CliOutcome second = run("--update c");
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.out, "1 volume, 2 subdirectories, 5 files, 2 members; 1 added, 1 modified, "
                          "1 deleted\n");

    ASSERT_TRUE(readBack());
    ASSERT_EQ(catalog.volumeTable.count(), 1) << "the volume of that label updated";
    readme = fileNamed("\\", "README.TXT");
    ASSERT_NE(readme, nullptr);
    ASSERT_NE(readme->description, nullptr);
    EXPECT_EQ(trimmedRight(readme->description->text.view()), "kept across updates");
    ASSERT_NE(fileNamed("\\DOCS\\", "B.DOC"), nullptr);
    EXPECT_EQ(fileNamed("\\DOCS\\", "B.DOC")->size, 31);
    EXPECT_NE(fileNamed("\\DOCS\\", "NEW.TXT"), nullptr);
    EXPECT_EQ(fileNamed("\\OLD\\", "C.BIN"), nullptr);
}

TEST_F(CliUpdateTest, ADriveWithoutALabelTakesTheOneGiven) {
    work.file("bare/PHOTO.JPG", 3);
    CliOutcome refused = run("--update D:");
    // A missing label exits with 2, where the failures in the next test exit with 1, and it leaves
    // no catalogue file behind.
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err, "velkor: drive D: has no volume label: give one with --label\n");
    EXPECT_FALSE(std::filesystem::exists(work.path("VELK.CAT")));

    CliOutcome named = run("--update D: --label 'holiday 19' --catalog PICS.CAT");
    ASSERT_EQ(named.code, 0) << named.err;
    EXPECT_EQ(named.out, "1 volume, 1 subdirectory, 1 file, 0 members; 1 added, 0 modified, "
                         "0 deleted\n");
    ASSERT_TRUE(readBack("PICS.CAT"));
    EXPECT_EQ(catalog.volumeTable[1]->name.str(), "HOLIDAY 19 ");
}

// Every failure leaves the old catalogue byte for byte, and no temporary file beside it.
TEST_F(CliUpdateTest, FailuresKeepTheOldCatalogue) {
    work.file("tree/README.TXT", 10);
    // The catalogue gets a folder of its own: runCli() writes out.txt and err.txt to the working
    // folder, which must stay writable, and folderNames() can expect a single entry.
    work.dir("out");
    ASSERT_EQ(run("--update C: --catalog out/WORK.CAT").code, 0);
    const std::string old = fileBytes(work.path("out/WORK.CAT"));
    for (int i = 10; i < 70; ++i) // a new file larger than the size limit below lets through
        work.file("tree/MANY/F" + std::to_string(i) + ".TXT", 1);

    struct Case {
        const char* what;
        std::string arguments, prefix, err;
        bool skipAsRoot;
    };
    // The folder without write permission blocks new files beside the catalogue. In the second
    // case the shell ignores XFSZ and the binary inherits that, so passing the size limit makes
    // its write fail with an error and does not kill it. E: is in the map but its folder is never
    // made, and Q: has no line at all.
    const Case cases[] = {
        {"a folder that cannot be written", "--update C: --catalog out/WORK.CAT", "chmod 555 out;",
         "velkor: could not write out/WORK.CAT\n", true},
        {"a write cut short (a full disk)", "--update C: --catalog out/WORK.CAT",
         "trap '' XFSZ; ulimit -f 1;", "velkor: could not write out/WORK.CAT\n", false},
        {"a drive that is not ready", "--update E: --catalog out/WORK.CAT", "",
         "velkor: drive E: is not ready\n", false},
        {"a drive the map does not offer", "--update Q: --catalog out/WORK.CAT", "",
         "velkor: drive Q: is not in the drive map\n", false},
    };
    std::ofstream(work.path("VELK.DRV"), std::ios::app) << "E: " << work.path("gone") << "\n";
    for (const Case& c : cases) {
        if (c.skipAsRoot && ::geteuid() == 0)
            continue; // permissions do not stop root
        // The mode is put back right after the run, before the checks or the next case need the
        // folder.
        CliOutcome r = run(c.arguments, c.prefix);
        ::chmod(work.path("out").c_str(), 0755);
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(fileBytes(work.path("out/WORK.CAT")), old) << c.what;
        EXPECT_EQ(folderNames(), std::vector<std::string>{"WORK.CAT"}) << c.what;
    }
}

// On a terminal the progress line shows, and is blanked before the summary.
TEST_F(CliUpdateTest, AProgressLineOnlyOnATerminal) {
    if (std::system("command -v script >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "script (util-linux) is not installed";
    work.file("tree/README.TXT", 10);
    // script gives the binary a pseudo-terminal for its output and sends its own record of the
    // session to /dev/null; what the terminal shows lands in tty.txt.
    std::string command = "cd '" + work.root() +
                          "' && script -qc \"'" VELKOR_BINARY
                          "' --update C:\" /dev/null </dev/null >tty.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string seen = fileBytes(work.path("tty.txt"));
    std::size_t progress = seen.find("\rvelkor: reading C: ");
    std::size_t summary = seen.find("1 volume, 1 subdirectory, 1 file");
    ASSERT_NE(progress, std::string::npos) << seen;
    ASSERT_NE(summary, std::string::npos) << seen;
    EXPECT_LT(progress, summary);
    EXPECT_EQ(seen[summary - 1], '\r') << "the line blanked first: " << seen;
}

// A floppy whose DIR1 holds three subdirectory entries pointing back at DIR1: every path
// below it was another way into the same directory, without end. Each of them is now a read
// error and the update ends.
TEST_F(CliUpdateTest, AnImageWhoseDirectoriesLoopIsReadToTheEnd) {
    const std::string image = work.path("loop.img");
    const std::string tools = "MTOOLS_SKIP_CHECK=1 ";
    if (std::system(("command -v mkfs.fat >/dev/null && command -v mmd >/dev/null && mkfs.fat "
                     "-C '" +
                     image + "' 1440 >/dev/null && " + tools + "mmd -i '" + image +
                     "' ::/DIR1 ::/DIR1/A ::/DIR1/B ::/DIR1/C")
                        .c_str()) != 0)
        GTEST_SKIP() << "dosfstools or mtools are not installed";
    std::string bytes = fileBytes(image);
    // No label: DIR1 is the first root entry, in the first data cluster (2), after the root.
    const std::size_t dir1 = 19 * 512 + 224 * 32;
    // A 1.44 MB floppy has 1 boot sector and two FATs of 9 sectors, so the root starts at sector
    // 19, byte 9728. Its 224 entries of 32 bytes take 7168 more, which puts cluster 2 at byte
    // 16896.
    ASSERT_EQ(bytes.substr(19 * 512, 4), "DIR1");
    // The first 64 bytes are the entries for the directory itself and its parent, so the loop
    // visits A, B and C at 64, 96 and 128. Byte 11 is the attribute, 10 hex for a directory; bytes
    // 26 and 27 hold the first cluster, low byte first, here set to 2, which is DIR1.
    for (std::size_t at = dir1 + 64; at < dir1 + 160; at += 32) {
        ASSERT_EQ(bytes[at + 11], '\x10') << at;
        bytes[at + 26] = 2;
        bytes[at + 27] = 0;
    }
    writeFile(image, bytes);
    std::ofstream(work.path("VELK.DRV")) << "A: " << image << "\n";
    // timeout wraps the binary and exits with 124 when 20 seconds are up, so an endless walk fails
    // the test and does not hang it. The image has no label, hence --label.
    CliOutcome r = run("--update A: --label LOOP", "timeout 20");
    ASSERT_NE(r.code, 124) << "the update never ended";
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* path : {"\\DIR1\\A\\", "\\DIR1\\B\\", "\\DIR1\\C\\"})
        EXPECT_NE(r.err.find(path), std::string::npos) << path << "\n" << r.err;
    ASSERT_TRUE(readBack());
    int subdirs = 0;
    for (SubdirRec* s = catalog.volumeTable[1]->firstSubdir; s; s = s->next)
        ++subdirs;
    EXPECT_EQ(subdirs, 2); // the root and DIR1: the loops were never read, so nothing is kept
}

} // namespace velkor
