// Image files named in the drive map: the letter is read from the image, a missing or
// unreadable image is a drive that is not ready, a changed image is read again; openFile on
// host and test drives.
#include <gtest/gtest.h>

#include <fstream>

#include "base/options.h"
#include "platform/drives.h"
#include "platform/images/image_test_support.h"
#include "platform/platform.h"
#include "platform/real/mapped_drives.h"
#include "support/program_test.h"
#include "support/temp_tree.h"
#include "support/test_drives.h"

namespace velkor {

namespace {

// Maps drive letters to floppy images and a host folder through a VELK.DRV file, then checks
// labels, listings, sizes and opened files by letter. SetUp writes the files and the map first and
// only then installs the mapped drives and resets them; TearDown resets them again, so that no
// state of one test's tree reaches the next. The tests cover a good image, a missing one, a file
// that is no image, and an image replaced while in use.
class ImageMappedDrives : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (!toolsInstalled({"mkfs.fat", "mcopy"}))
            GTEST_SKIP() << "mtools or dosfstools are not installed";
        tree.dir("disk");
        tree.file("disk/host.txt", 5);
        tree.file("one.txt", 11);
        tree.file("notanimage.img", 4000);
        makeFloppy("a.img", "FIRST", "one.txt", "ONE.TXT");
        // Images are named relative to the map's folder, the host folder by its full path. A and F
        // share one image, and F gives its own label.
        std::ofstream(tree.path("VELK.DRV"))
            << "A: a.img\nB: missing.img\nC: " << tree.path("disk") << "\nE: notanimage.img\n"
            << "F: a.img = GIVEN\n";
        shell.optionFileName = tree.path("VELK.OPT");
        platform().drives = &mappedDrives();
        platform().drives->reset();
    }
    // Runs even when SetUp skipped the test, hence the check for null.
    void TearDown() override {
        if (platform().drives)
            platform().drives->reset();
    }
    void makeFloppy(const std::string& name, const std::string& label, const std::string& file,
                    const std::string& as) {
        std::string image = tree.path(name);
        std::string failure;
        // mkfs.fat -C will not write over an existing file, so the old image is removed first;
        // this lets a test build a second image under the same name.
        ASSERT_TRUE(runTool("rm -f " + shellQuoted(image) + " && mkfs.fat -C -n " + label + " " +
                                shellQuoted(image) + " 720 && MTOOLS_SKIP_CHECK=1 mcopy -i " +
                                shellQuoted(image) + " " + shellQuoted(tree.path(file)) + " ::/" +
                                as,
                            &failure))
            << failure;
    }
    TempTree tree;
};

} // namespace

TEST_F(ImageMappedDrives, AnImageFileInTheMapIsReadAsTheDrive) {
    // Five letters are mapped, but the count reaches to the last one, F, and so includes D.
    EXPECT_EQ(driveCount(), 6);
    // Only B is warned of: the file behind E exists, and that it is no image shows when the drive
    // is used.
    ASSERT_EQ(driveMapWarnings().size(), 1u);
    EXPECT_NE(driveMapWarnings()[0].find("B: does not exist"), std::string::npos);
    std::string label;
    EXPECT_EQ(findVolumeLabel('A', label), DriveOk);
    EXPECT_EQ(label, "FIRST");
    EXPECT_EQ(findVolumeLabel('F', label), DriveOk);
    EXPECT_EQ(label, "GIVEN") << "the map's label still wins";
    std::vector<DirEntry> entries;
    ASSERT_EQ(listDirectory('A', "\\", entries), DriveNoMoreFiles);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name.str(), "ONE.TXT");
    EXPECT_EQ(entries[0].size, 11);
    // Of 1440 sectors, 1 boot, 6 FAT and 7 root directory sectors leave 1426, or 713 clusters of
    // 1024 bytes. The 11-byte file takes one whole cluster, leaving 712 free.
    EXPECT_EQ(diskSize('A'), 713 * 1024);
    EXPECT_EQ(diskFree('A'), 712 * 1024);
    EXPECT_EQ(hostPathOf('A', "\\", "ONE.TXT"), "") << "no host file stands for it";
    auto file = openFile('A', "\\", "ONE.TXT");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 11);

    // Host drives give the host file's bytes.
    auto host = openFile('C', "\\", "HOST.TXT");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->size(), 5);
    char buffer[8];
    // The buffer is larger than the file, so a read gives just the 5 bytes there are; at the end
    // or at a negative offset it gives 0.
    EXPECT_EQ(host->readAt(0, buffer, sizeof buffer), 5u);
    EXPECT_EQ(host->readAt(5, buffer, sizeof buffer), 0u);
    EXPECT_EQ(host->readAt(-1, buffer, sizeof buffer), 0u);
    EXPECT_FALSE(openFile('C', "\\", "NONE.TXT"));
}

TEST_F(ImageMappedDrives, AMissingOrUnreadableImageIsNotReady) {
    std::string label;
    std::vector<DirEntry> entries;
    for (char letter : {'B', 'E'}) {
        EXPECT_EQ(findVolumeLabel(letter, label), DriveNotReady) << letter;
        EXPECT_EQ(listDirectory(letter, "\\", entries), DriveNotReady) << letter;
        EXPECT_EQ(diskSize(letter), 0);
        EXPECT_FALSE(openFile(letter, "\\", "X.TXT"));
    }
}

TEST_F(ImageMappedDrives, AnotherImageUnderTheSameNameIsReadAfresh) {
    std::vector<DirEntry> entries;
    // Has the first image read before it is replaced, so that an answer kept from it would show up
    // below.
    ASSERT_EQ(listDirectory('A', "\\", entries), DriveNoMoreFiles);
    tree.file("two.txt", 22);
    // No reset follows, so the drive has to notice the new file by itself.
    makeFloppy("a.img", "SECOND", "two.txt", "TWO.TXT");
    std::string label;
    EXPECT_EQ(findVolumeLabel('A', label), DriveOk);
    EXPECT_EQ(label, "SECOND");
    ASSERT_EQ(listDirectory('A', "\\", entries), DriveNoMoreFiles);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name.str(), "TWO.TXT");
    // An image that was readable a moment ago must not be answered from memory once its file is
    // gone.
    std::remove(tree.path("a.img").c_str());
    EXPECT_EQ(listDirectory('A', "\\", entries), DriveNotReady);
}

TEST(TestDrivesOpenFile, GivesTheBytesOfTheMappedFolder) {
    TempTree tree;
    tree.file("long name.txt", 7);
    TestDrives drives;
    drives.roots['C'] = tree.root();
    std::vector<DirEntry> entries;
    ASSERT_EQ(drives.listDirectory('C', "\\", entries), DriveNoMoreFiles);
    ASSERT_EQ(entries.size(), 1u);
    // The host name does not fit 8.3, so the file is opened by the short name the listing gave,
    // which has to lead back to the host file.
    auto file = drives.openFile('C', "\\", entries[0].name.view());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 7);
    // No folder is set for D, so the same name opens nothing there.
    EXPECT_FALSE(drives.openFile('D', "\\", entries[0].name.view()));
}

} // namespace velkor
