// Disk identities of images made by mkfs.fat, sfdisk, gzip and genisoimage, and of mounts
// whose device can or cannot be read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <string>

#include "platform/disk_identity.h"
#include "platform/drives/drive_mounts.h"
#include "platform/images/image_drive.h"
#include "platform/images/image_test_support.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Makes FAT and ISO images with the system's own tools, fills in mount records by hand, and checks
// the identity strings read back. The expected strings follow from the serial or volume name
// passed to the tool, as in -i 1A2B3C4D giving FAT 1A2B-3C4D. The fixture skips its tests when a
// tool is missing, and its tree gives a test a directory of its own for the images.
class DiskIdentityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!toolsInstalled({"mkfs.fat", "sfdisk", "gzip", "genisoimage"}))
            GTEST_SKIP() << "dosfstools, fdisk or genisoimage are not installed";
    }
    TempTree tree;
};

TEST_F(DiskIdentityTest, FatSerialsOfBarePartitionedAndGzippedImages) {
    std::string failure;
    const std::string floppy = tree.path("floppy.img");
    ASSERT_TRUE(
        runTool("mkfs.fat -C -i 1A2B3C4D -n CARD " + shellQuoted(floppy) + " 1440", &failure))
        << failure;
    const std::string fat32 = tree.path("fat32.img");
    // FAT32 keeps its serial at 0x43 of the boot sector, not at 0x27 as FAT12 and FAT16 do, so
    // this image needs the other offset.
    ASSERT_TRUE(
        runTool("mkfs.fat -C -F 32 -i DEADBEEF -n BIG " + shellQuoted(fat32) + " 66000", &failure))
        << failure;
    const std::string parted = tree.path("disk.img");
    // The partition start and the offset given to mkfs.fat must both be sector 2048, or the boot
    // sector with the serial would not lie where the partition table points.
    ASSERT_TRUE(runTool("truncate -s 24M " + shellQuoted(parted) +
                            " && printf 'start=2048, type=6\\n' | sfdisk -q " +
                            shellQuoted(parted) + " && mkfs.fat -F 16 --offset=2048 -i 00C0FFEE " +
                            shellQuoted(parted) + " 20000",
                        &failure))
        << failure;
    ASSERT_TRUE(runTool("gzip -k " + shellQuoted(floppy), &failure)) << failure;

    const std::pair<std::string, std::string> cases[] = {
        {floppy, "FAT 1A2B-3C4D"},      {fat32, "FAT DEAD-BEEF"},
        {parted, "FAT 00C0-FFEE"},      {floppy + ".gz", "FAT 1A2B-3C4D"},
        {tree.path("missing.img"), ""},
    };
    for (const auto& [image, identity] : cases) {
        ImageDrive drive(image);
        EXPECT_EQ(drive.diskIdentity(), identity) << image;
    }
}

TEST_F(DiskIdentityTest, CdCreationDateAndVolumeIdentifier) {
    tree.file("cd/readme.txt", 5);
    const std::string iso = tree.path("cd.iso");
    std::string failure;
    ASSERT_TRUE(runTool("genisoimage -quiet -V MY_CD -o " + shellQuoted(iso) + " " +
                            shellQuoted(tree.path("cd")),
                        &failure))
        << failure;
    ImageDrive drive(iso);
    const std::string identity = drive.diskIdentity();
    // "ISO ", the creation date as 16 digits of this century, " MY_CD".
    ASSERT_EQ(identity.size(), 26u) << identity;
    EXPECT_EQ(identity.substr(0, 6), "ISO 20") << identity;
    EXPECT_EQ(identity.substr(20), " MY_CD") << identity;
    // The first two digits were covered by "ISO 20", so the 14 left run from index 6 up to 20,
    // where the space before the volume name stands.
    EXPECT_TRUE(std::all_of(identity.begin() + 6, identity.begin() + 20, [](char c) {
        return c >= '0' && c <= '9';
    })) << identity;
}

TEST_F(DiskIdentityTest, ABootSectorWithoutAnExtendedRecordHasNoSerial) {
    // The bytes not set are zero, so 0x26 lacks the 0x29 mark of an extended record and no serial
    // is given.
    unsigned char boot[512] = {0xEB, 0x3C, 0x90};
    boot[11] = 0x00, boot[12] = 0x02; // 512 bytes a sector
    boot[22] = 9;                     // sectors a FAT: not FAT32
    EXPECT_EQ(fatIdentity(boot), "");
    boot[0x26] = 0x29;
    // Stored low byte first: 44 33 22 11 is 0x11223344, written as 1122-3344.
    boot[0x27] = 0x44, boot[0x28] = 0x33, boot[0x29] = 0x22, boot[0x2A] = 0x11;
    EXPECT_EQ(fatIdentity(boot), "FAT 1122-3344");
    // With the 0x02 in the byte after it this makes 0x0207, or 519, while the serial stays in
    // place.
    boot[11] = 0x07; // no sector size: no boot sector
    EXPECT_EQ(fatIdentity(boot), "");
}

TEST_F(DiskIdentityTest, AMountedFatDiskByItsDeviceElseByItsUuidLink) {
    const std::string floppy = tree.path("floppy.img");
    ASSERT_TRUE(runTool("mkfs.fat -C -i 1A2B3C4D " + shellQuoted(floppy) + " 1440"));
    MountRecord m;
    m.mountPoint = "/media/card";
    m.type = "vfat";
    m.source = floppy; // the device, read as it is
    // The by-uuid directory does not exist yet, so the serial can come only from the image.
    EXPECT_EQ(mountIdentity(m, tree.path("by-uuid")), "FAT 1A2B-3C4D");

    // A device that cannot be read: the link that names it in by-uuid gives the UUID, which
    // for FAT is the serial.
    struct stat st {};
    if (stat("/dev/loop0", &st) != 0 || !S_ISBLK(st.st_mode))
        GTEST_SKIP() << "no block device /dev/loop0 to link to";
    tree.dir("by-uuid");
    tree.link("/dev/loop0", "by-uuid/5e6f-7a8b");
    m.source = "/dev/no-such-device";
    m.hasDevice = true;
    m.deviceMajor = major(st.st_rdev);
    m.deviceMinor = minor(st.st_rdev);
    // The FAT serial comes out in upper case though the link is in lower case; for ext4 below, the
    // link's spelling is kept.
    EXPECT_EQ(mountIdentity(m, tree.path("by-uuid")), "FAT 5E6F-7A8B");
    m.type = "ext4";
    EXPECT_EQ(mountIdentity(m, tree.path("by-uuid")), "UUID 5e6f-7a8b");
    m.deviceMinor += 1000; // another device: no link names it
    EXPECT_EQ(mountIdentity(m, tree.path("by-uuid")), "");
}

} // namespace

} // namespace velkor
