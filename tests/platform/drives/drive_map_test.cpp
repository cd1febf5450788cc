// The drive map file, the default map and the listing form of volume labels.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "base/options.h"
#include "platform/drives.h"
#include "platform/drives/drive_map.h"
#include "platform/drives/drive_mounts.h"
#include "platform/platform.h"
#include "platform/real/mapped_drives.h"
#include "support/program_test.h"
#include "support/temp_tree.h"

namespace velkor {

// Only a dot in the last part of the path starts an extension. The one in my.dir does not count,
// so .DRV is appended there, while cat.opt has its extension replaced.
TEST(DriveMap, FileNameIsBesideTheOptionFile) {
    EXPECT_EQ(driveMapFileName("VELK.OPT"), "VELK.DRV");
    EXPECT_EQ(driveMapFileName("/home/ann/cat.opt"), "/home/ann/cat.DRV");
    EXPECT_EQ(driveMapFileName("SETTINGS"), "SETTINGS.DRV");
    EXPECT_EQ(driveMapFileName("./my.dir/SETTINGS"), "./my.dir/SETTINGS.DRV");
}

TEST(DriveMap, ReadsDrivesAndNamesTheLinesItCannotRead) {
    // A line is a letter in either case, a colon and a path, with the blank between them optional.
    // Text after # is dropped, a path without a leading slash is put below the folder given last,
    // and " = " starts a label.
    DriveMap map = parseDriveMap("# my drives\r\n"
                                 "C: /srv/disk one\r\n"
                                 "\n"
                                 "d:   relative/dir   # the work disk\n"
                                 "E /no/colon\n"
                                 "F:\n"
                                 "G:/no/blank\n"
                                 "1: /digit\n"
                                 "H: /home/me/photos = Photos 2019 and more\n"
                                 "c: /again\n",
                                 "VELK.DRV", "/etc/velkor");
    // Roots are indexed by letter from A = 0, so C is 2. The first line for a drive wins, and the
    // later c: only gives a warning.
    EXPECT_EQ(map.roots[2], "/srv/disk one");
    EXPECT_EQ(map.roots[3], "/etc/velkor/relative/dir");
    EXPECT_EQ(map.roots[6], "/no/blank");
    EXPECT_EQ(map.roots[7], "/home/me/photos");
    EXPECT_EQ(map.labels[7], "Photos 2019 and more");
    EXPECT_EQ(map.labels[2], "");
    EXPECT_EQ(map.lines[3], 4);
    // The result counts from 1: H has index 7 and gives 8.
    EXPECT_EQ(highestMappedDrive(map), 8);
    ASSERT_EQ(map.warnings.size(), 4u);
    EXPECT_EQ(map.warnings[0], "VELK.DRV line 5 is not a drive and is ignored: E /no/colon");
    EXPECT_NE(map.warnings[1].find("line 6"), std::string::npos);
    EXPECT_NE(map.warnings[2].find("line 8"), std::string::npos);
    EXPECT_EQ(map.warnings[3], "VELK.DRV line 10 gives C: again and is ignored");
    for (const auto& w : map.warnings)
        EXPECT_LE(w.size(), 76u);
}

// A label left empty after its " =" is no part of the path.
TEST(DriveMap, AnEmptyLabelLeavesThePathAsItIs) {
    DriveMap map =
        parseDriveMap("C: /srv/disk =\nD: /srv/other =   \nE: /srv/a=b\n", "VELK.DRV", "");
    EXPECT_EQ(map.roots[2], "/srv/disk");
    EXPECT_EQ(map.roots[3], "/srv/other");
    // This equals sign has no blank before it, so it belongs to the path and starts no label.
    EXPECT_EQ(map.roots[4], "/srv/a=b");
    EXPECT_EQ(map.labels[2], "");
    EXPECT_EQ(map.labels[3], "");
    EXPECT_TRUE(map.warnings.empty());
}

TEST(DriveMap, ManyLinesThatCannotBeReadGiveOneWarning) {
    std::string text = "C: /ok\n";
    // The bad lines are 2 to 100001. The warning names the first three and counts the rest, 100000
    // - 3 = 99997, so its length does not grow with the file.
    for (int i = 0; i < 100000; ++i)
        text += "junk\n";
    DriveMap map = parseDriveMap(text, "VELK.DRV", "");
    EXPECT_EQ(map.roots[2], "/ok");
    ASSERT_EQ(map.warnings.size(), 1u);
    EXPECT_EQ(map.warnings[0],
              "VELK.DRV lines 2, 3, 4 and 99997 more are not drives and are ignored");
}

// A and B stay empty, C is the root and D the home folder. Media follow from E on in path order
// with repeats dropped, so the three entries give just E and F.
TEST(DriveMap, DefaultMapsRootHomeAndMedia) {
    DriveMap map = defaultDriveMap("/home/ann", {"/mnt/usb", "/media/ann/CD", "/mnt/usb"});
    EXPECT_EQ(map.roots[0], "");
    EXPECT_EQ(map.roots[1], "");
    EXPECT_EQ(map.roots[2], "/");
    EXPECT_EQ(map.roots[3], "/home/ann");
    EXPECT_EQ(map.roots[4], "/media/ann/CD");
    EXPECT_EQ(map.roots[5], "/mnt/usb");
    EXPECT_EQ(highestMappedDrive(map), 6);
}

// A label is cut to 11 characters, put in capitals and split by a dot after the eighth: "My Backup
// Disk" keeps "My Backup D" and becomes "MY BACKU.P D". Characters beyond ASCII end up in code
// page 437, where the capital of the accented e is 0x90.
TEST(VolumeLabels, ComeInTheListingForm) {
    EXPECT_EQ(listedVolumeLabel("work"), "WORK");
    EXPECT_EQ(listedVolumeLabel("BACKUPDISK"), "BACKUPDI.SK");
    EXPECT_EQ(listedVolumeLabel("My Backup Disk"), "MY BACKU.P D");
    EXPECT_EQ(listedVolumeLabel("caf\xC3\xA9"), "CAF\x90");
    EXPECT_EQ(unescapeMountText("MY\\x20DISK"), "MY DISK");
    EXPECT_EQ(unescapeMountText("/media/a\\040b"), "/media/a b");
}

class MappedDrivesTest : public ProgramTest {
  protected:
    // Runs before the member tree is destroyed, so the drives let go of the map while its folders
    // still exist.
    void TearDown() override { platform().drives->reset(); }
    TempTree tree;
};

TEST_F(MappedDrivesTest, TheMapBesideTheOptionFileDecidesTheDrives) {
    tree.dir("disk");
    tree.file("disk/a.txt", 1);
    // The temporary stream closes at the end of the statement, so the map is complete on disk
    // before the drives read it.
    std::ofstream(tree.path("VELK.DRV")) << "C: " << tree.path("disk") << "\nE: missing\nbad\n"
                                         << "F:" << tree.path("disk") << " = my photos\n";
    // The option file itself is not created; its name alone decides where the map is looked for.
    shell.optionFileName = tree.path("VELK.OPT");
    platform().drives = &mappedDrives();
    // Must come after the option file name is set, so that the map is looked up beside the new
    // name.
    platform().drives->reset();
    EXPECT_EQ(driveCount(), 6);
    EXPECT_EQ(driveRoot('C'), tree.path("disk"));
    ASSERT_EQ(driveMapWarnings().size(), 2u);
    EXPECT_NE(driveMapWarnings()[0].find("line 3"), std::string::npos);
    EXPECT_NE(driveMapWarnings()[1].find("line 2: E: does not exist: "), std::string::npos)
        << driveMapWarnings()[1];
    std::string label;
    EXPECT_EQ(findVolumeLabel('F', label), DriveOk);
    EXPECT_EQ(label, "MY PHOTO.S");
    // A drive that exists but has no label reports no more files. One whose folder is missing,
    // like E, or that has no line in the map, like D, is not ready.
    EXPECT_EQ(findVolumeLabel('C', label), DriveNoMoreFiles);
    EXPECT_EQ(findVolumeLabel('E', label), DriveNotReady);
    EXPECT_EQ(findVolumeLabel('D', label), DriveNotReady);
    // The figures come from the real disk, so only their relation can be checked.
    EXPECT_GT(diskSize('C'), 0);
    EXPECT_GE(diskSize('C'), diskFree('C'));
    std::vector<DirEntry> entries;
    // No more files is the normal end of a full listing here, not a failure.
    EXPECT_EQ(listDirectory('C', "\\", entries), DriveNoMoreFiles);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name.str(), "A.TXT");
}

TEST_F(MappedDrivesTest, WithoutAMapCIsTheRoot) {
    shell.optionFileName = tree.path("NONE.OPT");
    platform().drives = &mappedDrives();
    platform().drives->reset();
    EXPECT_EQ(driveRoot('C'), "/");
    // Only A to C are certain; home and media differ from one machine to the next.
    EXPECT_GE(driveCount(), 3);
    EXPECT_TRUE(driveMapWarnings().empty());
}

// A map that is no plain file, or one too big to be a map, gives one warning and the default
// map: a pipe would block the start for good, /dev/zero never ends, a folder is no map.
TEST_F(MappedDrivesTest, AMapThatIsNoPlainFileOfSensibleSizeLeavesTheDefaultMap) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // The link is judged by what it points to. The file that is too big holds nothing but # and
    // would otherwise pass as one long comment, so its warning can only come from the size. An
    // ASSERT in these functions leaves just the function, not the test.
    const Case cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
        {"folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
        {"too big",
         [](const std::string& p) { std::ofstream(p) << std::string(LargestDriveMap + 1, '#'); }},
    };
    for (const Case& c : cases) {
        // Each case makes its own VELK.DRV, so each needs a folder where that name is still free.
        TempTree own;
        c.make(own.path("VELK.DRV"));
        shell.optionFileName = own.path("VELK.OPT");
        platform().drives = &mappedDrives();
        platform().drives->reset();
        EXPECT_EQ(driveRoot('C'), "/") << c.name;
        ASSERT_EQ(driveMapWarnings().size(), 1u) << c.name;
        EXPECT_NE(driveMapWarnings()[0].find("is not a drive map file and is ignored"),
                  std::string::npos)
            << c.name;
    }
}

} // namespace velkor
