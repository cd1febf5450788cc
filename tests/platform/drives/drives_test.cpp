// Listing real temporary directories through the drive seam.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/drives.h"
#include "platform/platform.h"
#include "shell/lifecycle.h"
#include "support/option_file_writer.h"
#include "support/program_test.h"
#include "support/temp_tree.h"
#include "update/update_test_support.h"

namespace velkor {

namespace {

// Builds small trees of real files, maps them as drive C: and compares what listDirectory and
// hostPathOf make of them with exact attributes, dates, sizes and short names. A test first
// creates its files, then takes a listing keyed by short name, and looks entries up in it. Tests
// of permissions may run the listing in a child process under another user, as root is not held
// back by file modes. Further down the same drive settings are followed through a complete update
// to the text on the screen.
class DrivesTest : public ProgramTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because the next line already writes to tp.
        ProgramTest::SetUp();
        tp->drives.roots['C'] = tree.root();
    }
    // The listing of a DOS path by short name; fails the test when it does not list.
    std::map<std::string, DirEntry> listing(const std::string& dosPath) {
        std::vector<DirEntry> entries;
        // DriveNoMoreFiles is the code of a listing that reached its end. EXPECT is used because
        // ASSERT cannot return from a function with a result; after a failure the caller gets
        // whatever entries there are.
        EXPECT_EQ(listDirectory('C', dosPath, entries), DriveNoMoreFiles) << dosPath;
        // Two entries with the same short name would fall together here, so the tests that compare
        // the map's size also notice duplicates.
        std::map<std::string, DirEntry> byName;
        for (const DirEntry& e : entries)
            byName[e.name.str()] = e;
        return byName;
    }
    static std::time_t localTime(int y, int mo, int d, int h, int mi, int s) {
        // struct tm counts years from 1900 and months from 0, so June 1995 is stored as 95 and 5.
        // A tm_isdst of -1 leaves it to mktime to find out whether summer time applies on that
        // day, which keeps the wall-clock hour as given.
        std::tm tm{};
        tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d;
        tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = s, tm.tm_isdst = -1;
        return std::mktime(&tm);
    }
    TempTree tree;
};

} // namespace

TEST_F(DrivesTest, ListsNamesAttributesDatesAndSizes) {
    tree.file("Readme.txt", 123, localTime(1995, 6, 15, 10, 30, 20));
    tree.file(".profile", 5);
    tree.file("locked.dat", 7);
    chmod(tree.path("locked.dat").c_str(), 0444);
    tree.dir("Program Files");
    tree.dir(".cache");
    // Five entries are expected, exactly the ones made above. The leading dot of .profile and
    // .cache makes them hidden and is left out of the short name: PROF and two hash digits, then
    // ~1.
    auto root = listing("\\");
    EXPECT_EQ(root.size(), 5u);
    EXPECT_FALSE(root.count(".")) << "the root has no dot entries";
    const DirEntry& readme = root.at("README.TXT");
    EXPECT_EQ(readme.attributes, AttrArchive);
    EXPECT_EQ(readme.size, 123);
    EXPECT_EQ(readme.dateTime, packDateTime({1995, 6, 15, 10, 30, 20}));
    EXPECT_EQ(root.at("PROF51~1").attributes, AttrArchive | AttrHidden);
    // Write permission is an access right, not the read-only attribute.
    EXPECT_EQ(root.at("LOCKED.DAT").attributes, AttrArchive);
    EXPECT_EQ(root.at("PROG6C~1").attributes, AttrDirectory);
    EXPECT_EQ(root.at("PROG6C~1").size, 0);
    EXPECT_EQ(root.at("CACH69~1").attributes, AttrDirectory | AttrHidden);

    // The path uses the generated short name of "Program Files", so the listing must find its way
    // back to the long host name. Below the root the two dot entries are added, hence three in
    // all.
    tree.file("Program Files/app.exe", 3);
    auto sub = listing("\\PROG6C~1\\");
    EXPECT_EQ(sub.size(), 3u);
    EXPECT_EQ(sub.at(".").attributes, AttrDirectory);
    EXPECT_EQ(sub.at("..").attributes, AttrDirectory);
    EXPECT_EQ(sub.at("APP.EXE").size, 3);
}

TEST_F(DrivesTest, DatesOutsideTheDosRangeAreHeldToIt) {
    tree.file("old.txt", 1, localTime(1975, 3, 1, 12, 0, 0));
    tree.file("far.txt", 1, localTime(2150, 3, 1, 12, 0, 0));
    auto root = listing("\\");
    // A DOS date keeps the year in seven bits from 1980, so 2107 is the last one, and seconds in
    // steps of two, so 58 is the last second. 1975 is raised to the first moment of the range and
    // 2150 lowered to the last, time of day included.
    EXPECT_EQ(root.at("OLD.TXT").dateTime, packDateTime({1980, 1, 1, 0, 0, 0}));
    EXPECT_EQ(root.at("FAR.TXT").dateTime, packDateTime({2107, 12, 31, 23, 59, 58}));
}

TEST_F(DrivesTest, SizesAboveTheLimitAreStoredAsTheLimit) {
    tree.file("huge.img");
    // 3 << 30 is 3221225472, above the largest signed 32-bit value, 2147483647. The LL keeps the
    // shift itself from overflowing an int, and truncate sets the length without writing data.
    ASSERT_EQ(truncate(tree.path("huge.img").c_str(), 3LL << 30), 0);
    EXPECT_EQ(listing("\\").at("HUGE.IMG").size, 2147483647);
}

TEST_F(DrivesTest, SizesAboveTheLimitAreListedInFullBesideIt) {
    tree.file("video.mkv");
    ASSERT_EQ(truncate(tree.path("video.mkv").c_str(), 5LL << 30), 0); // sparse
    tree.file("small.txt", 12);
    auto root = listing("\\");
    // 5 << 30 is 5368709120, which only fullSize can hold; for a file below the limit both fields
    // agree.
    EXPECT_EQ(root.at("VIDEO.MKV").fullSize, 5LL << 30);
    EXPECT_EQ(root.at("SMALL.TXT").fullSize, 12);
    EXPECT_EQ(root.at("SMALL.TXT").size, 12);
}

TEST_F(DrivesTest, FileLinksAreFollowedOtherLinksAndSpecialFilesLeftOut) {
    // Size and date are set on the target, so finding 42 and the 2001 date under TOLINK.BIN shows
    // that the link was followed rather than described itself.
    tree.file("data/target.bin", 42, localTime(2001, 2, 3, 4, 5, 6));
    tree.link("data/target.bin", "tolink.bin");
    tree.link("data", "dirlink");
    tree.link("nowhere", "broken");
    // A pipe is neither a regular file nor a directory, which is enough to keep it out of the
    // listing.
    ASSERT_EQ(mkfifo(tree.path("pipe").c_str(), 0644), 0);
    auto root = listing("\\");
    ASSERT_TRUE(root.count("TOLINK.BIN"));
    EXPECT_EQ(root.at("TOLINK.BIN").size, 42);
    EXPECT_EQ(root.at("TOLINK.BIN").dateTime, packDateTime({2001, 2, 3, 4, 5, 6}));
    EXPECT_EQ(root.at("TOLINK.BIN").attributes, AttrArchive);
    EXPECT_FALSE(root.count("DIRLINK"));
    EXPECT_FALSE(root.count("BROKEN"));
    EXPECT_FALSE(root.count("PIPE"));
    EXPECT_TRUE(root.count("DATA"));
}

TEST_F(DrivesTest, NamesAreTheSameOnASecondReadAndFollowTheFilesBack) {
    // Each file gets a different size, so the size tells which host file stands behind a short
    // name. The three reports share the front QUAR and differ in the two hash digits; README.TXT
    // is already valid and keeps its name, which leaves readme.txt with a generated one.
    tree.file("Quarterly Report 1.doc", 1);
    tree.file("Quarterly Report 2.doc", 2);
    tree.file("quarterly report 3.doc", 3);
    tree.file("readme.txt", 4);
    tree.file("README.TXT", 5);
    tree.file("Sub Folder/Inner Long Name.text", 6);
    auto first = listing("\\");
    auto second = listing("\\");
    ASSERT_EQ(first.size(), 6u);
    for (const auto& [name, e] : first) {
        ASSERT_TRUE(second.count(name)) << name;
        EXPECT_EQ(second.at(name).size, e.size) << name;
    }
    EXPECT_EQ(first.at("QUAREC~1.DOC").size, 1);
    EXPECT_EQ(first.at("QUAR9A~1.DOC").size, 2);
    EXPECT_EQ(first.at("QUARAB~1.DOC").size, 3);
    EXPECT_EQ(first.at("README.TXT").size, 5);
    EXPECT_EQ(first.at("READ71~1.TXT").size, 4);

    EXPECT_EQ(hostPathOf('C', "\\", "READ71~1.TXT"), tree.path("readme.txt"));
    // Blanks after the short name are ignored, and the extension .text is cut to TEX. Both the
    // folder and the file are given by generated names.
    EXPECT_EQ(hostPathOf('C', "\\SUBF0C~1\\", "INNEE6~1.TEX  "),
              tree.path("Sub Folder/Inner Long Name.text"));
    EXPECT_EQ(hostPathOf('C', "\\", "NOPE.TXT"), "");
    // After the directory changed the name is looked up on the disk again.
    tree.remove("README.TXT");
    // With README.TXT gone, readme.txt has no rival for the plain name, so the same short name now
    // leads to the other file. An answer remembered from the earlier listing would be wrong here.
    EXPECT_EQ(hostPathOf('C', "\\", "README.TXT"), tree.path("readme.txt"));
}

TEST_F(DrivesTest, MissingPathsAndUnmappedDrivesAreReported) {
    std::vector<DirEntry> entries;
    EXPECT_EQ(listDirectory('C', "\\NOPE\\", entries), DrivePathNotFound);
    EXPECT_EQ(listDirectory('D', "\\", entries), DriveNotReady);
    // Drive E: is mapped, but to a folder that does not exist. That counts as a drive not ready,
    // like the unmapped D:, whereas a missing folder on a working drive is a path not found.
    tp->drives.roots['E'] = tree.path("gone");
    EXPECT_EQ(listDirectory('E', "\\", entries), DriveNotReady);
    EXPECT_TRUE(entries.empty());
}

TEST_F(DrivesTest, ADirectoryOfAnotherFilesystemIsNotEntered) {
    struct stat root {
    }, proc{};
    // st_dev names the filesystem a file lies on; when / and /proc share it, there is no boundary
    // to test.
    if (stat("/", &root) != 0 || stat("/proc", &proc) != 0 || root.st_dev == proc.st_dev)
        GTEST_SKIP() << "no mount point below / to look at";
    tp->drives.roots['C'] = "/";
    auto top = listing("\\");
    ASSERT_TRUE(top.count("PROC"));
    EXPECT_EQ(top.at("PROC").attributes & AttrDirectory, AttrDirectory);
    std::vector<DirEntry> entries;
    // The mount point stays visible in its parent, yet listing it ends at once with the normal end
    // code and without even the dot entries, so a walk passes over it without an error.
    EXPECT_EQ(listDirectory('C', "\\PROC\\", entries), DriveNoMoreFiles);
    EXPECT_TRUE(entries.empty());
}

TEST_F(DrivesTest, ADirectoryWithoutReadPermissionIsAccessDenied) {
    tree.file("closed/secret.txt", 1);
    chmod(tree.path("closed").c_str(), 0);
    // Opens the tree's root to other users, so that the child below can get as far as the closed
    // folder and the denial comes from that folder alone.
    chmod(tree.root().c_str(), 0755);
    auto root = listing("\\");
    ASSERT_TRUE(root.count("CLOSED"));
    if (geteuid() != 0) {
        std::vector<DirEntry> entries;
        EXPECT_EQ(listDirectory('C', "\\CLOSED\\", entries), DriveAccessDenied);
        return;
    }
    // Permission does not apply to root: ask as an ordinary user in a child process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group must be changed first: once the user id is given up, the process may no longer
        // change its group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        std::vector<DirEntry> entries;
        // The listing's result travels back as the exit status, with 100 kept for a failed change
        // of user. _exit ends the child without running exit handlers or destructors that belong
        // to the parent's test.
        _exit(listDirectory('C', "\\CLOSED\\", entries));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // WEXITSTATUS means something only after a normal exit, so a child ended by a signal has to
    // fail here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(WEXITSTATUS(status), DriveAccessDenied);
}

namespace {

std::size_t openDescriptors() {
    std::size_t n = 0;
    // Iterating opens a descriptor of its own, which is counted too. It is in every count alike
    // and cancels out when two counts are subtracted.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

} // namespace

// A folder whose subfolders are still to be read is held open for them, so that each is
// opened relative to it; folders left unread, as a user may leave them out, hold no more than
// a bound, and a new walk lets every one go.
TEST_F(DrivesTest, FoldersWaitingForTheirSubfoldersAreHeldOpenWithinABound) {
    // F100 to F249 each have an unread SUB. There are more of them than the upper limit of 70
    // checked below, so holding every parent open would fail the test.
    constexpr int folders = 150;
    for (int i = 0; i < folders; ++i)
        tree.file("F" + std::to_string(100 + i) + "/SUB/INSIDE.TXT", 3);
    const std::size_t before = openDescriptors();
    listing("\\");
    for (int i = 0; i < folders; ++i)
        listing("\\F" + std::to_string(100 + i) + "\\");
    const std::size_t held = openDescriptors() - before;
    EXPECT_GE(held, 10u) << "parents of unread folders are held";
    EXPECT_LE(held, 70u) << "but only so many";

    // Read through a held parent, and through a path where none was held: the same.
    for (int i : {folders - 1, 0}) {
        auto inside = listing("\\F" + std::to_string(100 + i) + "\\SUB\\");
        ASSERT_TRUE(inside.count("INSIDE.TXT")) << i;
        EXPECT_EQ(inside.at("INSIDE.TXT").size, 3);
    }
    // Listing the root again begins a new walk. The two descriptors of slack are for what that
    // walk may hold itself.
    listing("\\");
    EXPECT_LE(openDescriptors(), before + 2) << "a new walk closes them";
}

// A folder that may be read but not searched lists its names but no look at them: it is
// denied whether it holds files or only folders, whose kind the names already tell.
TEST_F(DrivesTest, AFolderThatCannotBeSearchedIsAccessDeniedWhateverItHolds) {
    tree.file("files/a.txt", 1);
    tree.dir("files/inner");
    tree.dir("folders/one");
    tree.dir("folders/two");
    // Mode 0444 lets the names be read but, lacking the search bit, no entry be looked at.
    for (const char* folder : {"files", "folders"})
        chmod(tree.path(folder).c_str(), 0444);
    chmod(tree.root().c_str(), 0755);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only root has to change its user; anyone else is already bound by the folder modes.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        std::vector<DirEntry> entries;
        const int files = listDirectory('C', "\\FILES\\", entries);
        const int folders = listDirectory('C', "\\FOLDERS\\", entries);
        // 0 stands for both folders denied. Any other outcome gives 10 plus the code of the second
        // listing, which cannot be mistaken for 0.
        _exit(files == DriveAccessDenied && folders == DriveAccessDenied ? 0 : 10 + folders);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The modes are put back before the assertions, since a failed ASSERT or a skip leaves the
    // test at once and the folders would stay closed.
    for (const char* folder : {"files", "folders"})
        chmod(tree.path(folder).c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "both folders are denied";
}

// The test drives as an update shows them: the labels, failures and drive letters a test
// sets are what the user meets on the screen.
class TestDrivesOnScreenTest : public UpdateTest {};

// Each case changes the test drives, runs the program with scripted answers and watches the screen
// at every key. A label is held in the 8.3 form, BACKUPDI.SK, and shown without its dot. The
// letters offered reach at least C, even with nothing mapped, and go up to F once F: is mapped.
TEST_F(TestDrivesOnScreenTest, LabelsFailuresAndLettersTheTestSetsAreWhatTheUpdateShows) {
    struct Case {
        const char* what;
        std::function<void(TestDrives&, TempTree&)> given;
        std::string shown;
        bool startUp = false; // the drive letters as start-up counts them
    } cases[] = {
        {"a label", [](TestDrives& d, TempTree&) { d.labels['C'] = "BACKUPDI.SK"; },
         "Volume label = BACKUPDISK"},
        {"no label", [](TestDrives& d, TempTree&) { d.labels.clear(); },
         "Volume label was not found"},
        {"a label that fails", [](TestDrives& d, TempTree&) { d.labelCodes['C'] = DriveNotReady; },
         "Drive not ready"},
        {"a directory that fails",
         [](TestDrives& d, TempTree& t) {
             t.dir("locked");
             d.listingCodes["C:\\LOCKED\\"] = DriveAccessDenied;
         },
         "Access denied: \\LOCKED\\ was not read"},
        {"none mapped: A: to C:", [](TestDrives& d, TempTree&) { d.roots.clear(); },
         "Which drive (A-C, [ESC] to quit)", true},
        {"only C: mapped", [](TestDrives&, TempTree&) {}, "Which drive (A-C, [ESC] to quit)", true},
        {"F: mapped too", [](TestDrives& d, TempTree& t) { d.roots['F'] = t.root(); },
         "Which drive (A-F, [ESC] to quit)", true},
    };
    ASSERT_TRUE(writeTestOptionFile(tree.path("VELK.OPT")));
    // The option file was written into the tree, so the program has to run with that folder as its
    // current one.
    CurrentFolder inTree(tree.root());
    for (const Case& c : cases) {
        UpdateTest::SetUp(); // a fresh platform and program for each case
        rules.clear();
        // Has to come after SetUp, which would otherwise replace the platform that the case has
        // just changed.
        c.given(tp->drives, tree);
        bool seen = false;
        int keys = 0;
        onEachKey = [&] {
            // Collected over all keys, because the text may have left the screen by the time the
            // run ends.
            seen |= showing(c.shown);
            if (++keys > 200) // answers that never reach the end fail instead of running on
                throw OutOfKeys();
        };
        // Answers the question for a label where a case leads to it, so that the run can go on.
        on("Volume label was not found", {"DISK\r"});
        if (c.startUp) {
            on("Which drive", {"\x1b"}); // the question is all these cases look at
            on("Press [ENTER] to continue", {"\r"});
            startUp();
        }
        run();
        EXPECT_TRUE(seen) << c.what << ": " << c.shown;
    }
}

TEST(DrivesWithoutASeam, AskingEndsWithAMessageInsteadOfReachingTheRealDrives) {
    // This style starts the test program afresh for the dying part, so the seam is taken away only
    // in that child process and the parent keeps its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            platform().drives = nullptr;
            driveCount();
        },
        "no drive seam is installed");
}

// A byte that is not valid UTF-8 and a control character both become an underscore, while the
// blank is dropped: "bad\xFF name" has the front BAD_. The accented letter turns into 0x90, its
// upper-case form in CP437.
TEST_F(DrivesTest, HostNamesThatAreNotTextStillGetValidShortNames) {
    tree.file("bad\xFF name.txt", 1);
    tree.file("ctl\x01\x1b.txt", 2);
    tree.file("caf\xC3\xA9 au lait.doc", 3);
    auto root = listing("\\");
    ASSERT_EQ(root.size(), 3u);
    EXPECT_TRUE(root.count("BAD_8C~1.TXT"));
    EXPECT_TRUE(root.count("CTL_46~1.TXT"));
    // The literal is split because a hex escape takes in every hex digit that follows, so 96 would
    // otherwise become part of the character.
    EXPECT_TRUE(root.count("CAF\x90"
                           "96~1.DOC"));
    // Taken as unsigned char, 0x90 is 144 and passes; as a signed char it would be negative and
    // fail the comparison with 32.
    for (const auto& [name, e] : root)
        for (unsigned char c : name)
            EXPECT_TRUE(c > 32 && c != 127) << "a control character or blank in " << name;
    // The way back gives the raw bytes of the host name, the invalid one included.
    EXPECT_EQ(hostPathOf('C', "\\", "BAD_8C~1.TXT"), tree.path("bad\xFF name.txt"));
}

} // namespace velkor
