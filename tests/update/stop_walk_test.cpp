// Esc while a big drive is read stops the walk when the user agrees: what was read is merged,
// and the directories not reached keep what the catalogue holds.
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>
#include <string>

#include "base/keys.h"
#include "platform/platform.h"
#include "update/update_test_support.h"

namespace velkor {

namespace {

// Drive C: as the test platform's, with a key typed as the listing numbered escAt starts, and
// the DOS path of every listing kept.
class TypingDrives : public TestDrives {
  public:
    int listDirectory(char letter, std::string_view dosPath,
                      std::vector<DirEntry>& entries) override {
        if (escAt && listings + 1 == escAt) {
            std::deque<int>& typed = testPlatform().terminal.keys;
            typed.insert(typed.end(), keys.begin(), keys.end());
        }
        listed.insert(std::string(dosPath));
        return TestDrives::listDirectory(letter, dosPath, entries);
    }

    int escAt = 0;
    std::vector<int> keys;
    std::set<std::string> listed;
};

class StopWalkTest : public UpdateTest {
  protected:
    void SetUp() override {
        UpdateTest::SetUp();
        drives.roots = tp->drives.roots;
        drives.labels = tp->drives.labels;
        platform().drives = &drives;
        // No questions about the directories once the first is answered.
        on("Will there be any more", {"N"});
    }
    void TearDown() override {
        platform().drives = &tp->drives;
        UpdateTest::TearDown();
    }
    // How often the rule for the text was used.
    int answered(const std::string& text) const {
        for (const Rule& rule : rules)
            if (rule.text == text)
                return rule.used;
        return 0;
    }
    TypingDrives drives;
};

} // namespace

TEST_F(StopWalkTest, EscOnATreeOf5000DirectoriesStopsTheWalkAndKeepsWhatWasNotReached) {
    // 50 directories of 99 each, every one holding F.TXT.
    for (int a = 0; a < 50; ++a) {
        std::string top = "D" + std::to_string(a);
        tree.file(top + "/f.txt", 1);
        for (int b = 0; b < 99; ++b)
            tree.file(top + "/S" + std::to_string(b) + "/f.txt", 1);
    }
    run();
    VolumeRec* v = volume("WORK");
    ASSERT_TRUE(v);
    ASSERT_EQ(paths(v).size(), 5001u);

    // Every F.TXT goes from the disk, a new file comes to the root; Esc as the 300th
    // directory is about to be read.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.root()))
        if (entry.path().filename() == "f.txt")
            std::filesystem::remove(entry.path());
    tree.file("new.txt", 2);
    drives.listed.clear();
    drives.escAt = drives.listings + 300;
    drives.keys = {KeyEsc};
    rules.clear();
    on("Stop reading this drive", {"Y"});
    on("Will there be any more", {"N"});
    run();

    EXPECT_EQ(answered("Stop reading this drive"), 1) << "the stop was not asked";
    EXPECT_GE(drives.listed.size(), 290u);
    EXPECT_LE(drives.listed.size(), 300u);
    v = volume("WORK");
    ASSERT_TRUE(v);
    EXPECT_EQ(paths(v).size(), 5001u) << "a directory not reached was deleted";
    EXPECT_EQ(files(subdir(v, "\\")), (std::vector<std::string>{"NEW.TXT 2"}));
    std::size_t kept = 0;
    for (const SubdirRec* s = v->firstSubdir; s; s = s->next) {
        std::string path = fullPath(*s);
        if (path == "\\")
            continue;
        if (drives.listed.count(path)) {
            EXPECT_TRUE(files(s).empty()) << path << " was read";
        } else {
            EXPECT_EQ(files(s), (std::vector<std::string>{"F.TXT 1"})) << path;
            ++kept;
        }
    }
    EXPECT_EQ(kept, 5001u - drives.listed.size());
    EXPECT_TRUE(allUnchanged());
}

// Esc while a compressed tar is unpacked asks the same question; Y ends the reading there and
// then the walk. A stored archive stopped so keeps what the catalogue holds for it.
TEST_F(StopWalkTest, EscWhileACompressedTarIsUnpackedStopsItAndTheWalk) {
    if (std::system("command -v tar >/dev/null && command -v gzip >/dev/null") != 0)
        GTEST_SKIP() << "tar and gzip are not installed";
    tree.file("a/first.txt", 1);
    tree.file("b/f.txt", 1);
    auto makeArchive = [&](const char* noiseBytes) {
        std::string command = "cd '" + tree.root() + "/a' && head -c " + noiseBytes +
                              " /dev/urandom > noise && tar -czf back.tar.gz first.txt noise && "
                              "rm noise";
        ASSERT_EQ(std::system(command.c_str()), 0);
    };
    makeArchive("300000");
    run();
    VolumeRec* v = volume("WORK");
    ASSERT_TRUE(v);
    const SubdirRec* a = subdir(v, "\\A\\");
    ASSERT_TRUE(a);
    const FileRec* archive = a->firstFile;
    ASSERT_TRUE(archive && archive->firstMember) << "the archive was not read";
    const PackedDateTime storedDate = archive->dateTime;
    const std::int32_t storedSize = archive->size;

    // Bigger now, and Esc typed as its directory is listed; with the questions about each
    // directory, and without.
    makeArchive("3000000");
    tree.file("b/g.txt", 1);
    for (const char* askEach : {"N", "Y"}) {
        SCOPED_TRACE(std::string("asked about each directory: ") + askEach);
        drives.listed.clear();
        drives.escAt = drives.listings + 2; // the root, then \\A\\ (b is read last)
        drives.keys = {KeyEsc};
        rules.clear();
        on("Stop reading this drive", {"Y"});
        on("Will there be any more", {askEach});
        run();
        EXPECT_EQ(answered("Stop reading this drive"), 1);
        EXPECT_EQ(drives.listed.count("\\B\\"), 0u) << "the walk went on";
        v = volume("WORK");
        a = subdir(v, "\\A\\");
        ASSERT_TRUE(a && a->firstFile);
        archive = a->firstFile->firstMember ? a->firstFile : a->firstFile->next;
        ASSERT_TRUE(archive);
        EXPECT_EQ(archive->dateTime, storedDate);
        EXPECT_EQ(archive->size, storedSize);
        EXPECT_EQ(files(subdir(v, "\\B\\")), (std::vector<std::string>{"F.TXT 1"}));
    }
}

TEST_F(StopWalkTest, NAtTheStopQuestionReadsOnAndOtherKeysDoNothing) {
    for (int a = 0; a < 20; ++a)
        tree.file("D" + std::to_string(a) + "/f.txt", 1);
    drives.escAt = 5;
    drives.keys = {'x', 0, KeyF1, KeyEsc};
    on("Stop reading this drive", {"N"});
    run();
    EXPECT_EQ(answered("Stop reading this drive"), 1);
    EXPECT_EQ(drives.listed.size(), 21u);
    EXPECT_EQ(paths(volume("WORK")).size(), 21u);
}

} // namespace velkor
