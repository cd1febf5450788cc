// FAT images made by mkfs.fat and mtools, read as drives and compared with what mdir and minfo
// list of the same images; the fixture floppies; files read in place.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/drives.h"
#include "platform/images/gzip_image.h"
#include "platform/images/image_drive.h"
#include "platform/images/image_test_support.h"
#include "support/sample_files.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Builds FAT images with mkfs.fat and mtools, reads them through ImageDrive and requires the
// listings, labels, sizes and free space that the tools report. Apart from the small FAT32 volume,
// which is checked against fsck.fat, the FatToolImages tests format an image, pass it to fill for
// the common content and then to expectImage, whose checks rely on that content. The FixtureImages
// tests read ready-made floppies instead and compare them with listings written out here. Both
// kinds turn entries into text with describe, so a mismatch shows as readable lines.
bool fatToolsInstalled() {
    return toolsInstalled({"mkfs.fat", "mcopy", "mmd", "mattrib", "mlabel", "mdir", "minfo", "mdel",
                           "sfdisk", "gzip"});
}

// Undoes the listing form so that a label can be compared with the one mdir prints: "MY DISK .01"
// becomes "MY DISK 01". A label of 8 characters or fewer has no such dot and comes back unchanged.
std::string unlisted(std::string label) {
    // The listing form puts a dot after the 8th character.
    if (label.size() > 8 && label[8] == '.')
        label.erase(8, 1);
    return label;
}

// Both sides of a comparison go through this, the drive's entries by way of asMdir. A directory is
// written with size 0 whatever its entry holds, so sizes count only for files.
std::string describe(const MdirEntry& e) {
    std::ostringstream s;
    s << e.name << (e.directory ? " <DIR> " : " ") << (e.directory ? 0 : e.size) << " " << e.date
      << " " << e.time;
    return s.str();
}

// Reads every directory of the drive and compares it with mdir of the same directory; the
// names of the directories walked go to walked.
void expectSameAsMdir(ImageDrive& drive, const std::string& mtoolsImage,
                      std::vector<std::string>& walked) {
    // A stack of directories still to read. Their paths end in a backslash, so that a child's path
    // is made by adding its name and another backslash.
    std::vector<std::string> pending{"\\"};
    while (!pending.empty()) {
        std::string dosPath = pending.back();
        pending.pop_back();
        walked.push_back(dosPath);
        std::vector<DirEntry> entries;
        // DriveNoMoreFiles is the good result here: the listing ran to its end. On another code
        // the assertion leaves this function only, and the caller goes on.
        ASSERT_EQ(drive.listDirectory(dosPath, entries), DriveNoMoreFiles) << dosPath;
        std::string unixPath = dosPath;
        for (char& c : unixPath)
            if (c == '\\')
                c = '/';
        // The last slash is dropped: "\DIR1\" becomes "::/DIR1", and the root becomes plain "::".
        std::string listing =
            runCommand("mdir -a -i " + shellQuoted(mtoolsImage) + " " +
                       shellQuoted("::" + unixPath.substr(0, unixPath.size() - 1)));
        std::vector<MdirEntry> expected = parseMdirEntries(listing);
        std::vector<std::string> seen, wanted;
        for (const DirEntry& e : entries) {
            seen.push_back(describe(asMdir(e)));
            // Following "." or ".." would lead back to directories already read, and the walk
            // would not end.
            if ((e.attributes & AttrDirectory) && e.name.view() != "." && e.name.view() != "..")
                pending.push_back(dosPath + e.name.str() + "\\");
        }
        for (const MdirEntry& e : expected)
            wanted.push_back(describe(e));
        // The vectors are compared in order, so the drive must give entries in the same sequence
        // as mdir, not just the same set.
        EXPECT_EQ(seen, wanted) << dosPath << "\n" << listing;
    }
}

class FatToolImages : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fatToolsInstalled())
            GTEST_SKIP() << "mtools, dosfstools or fdisk are not installed";
        // These times reach the image through mcopy -m and are then compared in the listings.
        tree.file("host/readme.txt", 976, 610553790); // 1989-05-07
        tree.file("host/Long file name.txt", 21, 700000000);
        tree.file("host/lower.txt", 23, 825638400);
        tree.file("host/hid.txt", 13, 655510210);
        tree.file("host/ro.txt", 16, 690000000);
        tree.file("host/sys.sys", 13, 720000000);
        // 315532800 is 1980-01-01 in UTC, the first day a FAT date can express.
        tree.file("host/deep.dat", 6, 315532800);
        std::ofstream(tree.path("host/big.bin"), std::ios::binary) << patterned(300000);
    }

    // Without the i / 251 term the bytes would repeat after 256, and all 512-byte sectors would
    // look alike. With it, a byte 512 further on differs by 2 or 3, so reading a neighbouring
    // sector by mistake shows up.
    static std::string patterned(std::size_t n) {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        return s;
    }

    // Runs each tool command with the image given as mtools wants it; all must succeed.
    void make(const std::string& mtoolsImage, const std::vector<std::string>& commands) {
        // A command is cut at its first space so that -i and the image can go between: "mmd
        // ::/DIR1" becomes tool "mmd" and rest " ::/DIR1". A command without any space would make
        // substr throw. The cd lets commands name the host files without a path.
        for (const std::string& c : commands) {
            std::string failure;
            std::string tool = c.substr(0, c.find(' '));
            std::string rest = c.substr(c.find(' '));
            ASSERT_TRUE(runTool("cd " + shellQuoted(tree.path("host")) +
                                    " && MTOOLS_SKIP_CHECK=1 " + tool + " -i " +
                                    shellQuoted(mtoolsImage) + rest,
                                &failure))
                << failure;
        }
    }

    // The common content: nested directories, attributes, long names, a directory of many
    // entries (a chain of several clusters), a file split around another.
    void fill(const std::string& image) {
        // The order matters. GAP.TXT is put before AFTER.DAT and deleted before BIG.BIN is copied,
        // which leaves a hole ahead of AFTER.DAT that is far too small for the 300000 bytes.
        // Directories come before what goes into them, and mattrib runs once its file or directory
        // exists.
        make(image,
             {"mcopy -m readme.txt ::/README.TXT", "mcopy -m 'Long file name.txt' ::/",
              "mcopy -m lower.txt ::/lower.txt", "mcopy -m hid.txt ::/HID.TXT",
              "mcopy -m ro.txt ::/RO.TXT", "mcopy -m sys.sys ::/SYS.SYS", "mattrib +h ::/HID.TXT",
              "mattrib +r ::/RO.TXT", "mattrib +s ::/SYS.SYS", "mmd ::/DIR1", "mmd ::/DIR1/DIR2",
              "mmd ::/MANY", "mcopy -m deep.dat ::/DIR1/DIR2/DEEP.DAT", "mattrib +h ::/DIR1/DIR2",
              "mcopy -m readme.txt ::/GAP.TXT", "mcopy -m deep.dat ::/AFTER.DAT", "mdel ::/GAP.TXT",
              "mcopy -m big.bin ::/BIG.BIN"});
        // With "." and ".." the directory has 72 entries of 32 bytes, 2304 bytes in all, more than
        // one cluster of 512 or 2048 bytes holds.
        std::string many;
        for (int i = 0; i < 70; ++i)
            many += " F" + std::to_string(i) + ".TXT";
        // File number i is i bytes long, so F0.TXT is empty and takes no cluster. The files must
        // exist before the mcopy below names them.
        for (int i = 0; i < 70; ++i)
            tree.file("host/F" + std::to_string(i) + ".TXT", static_cast<std::size_t>(i));
        make(image, {"mcopy -m" + many + " ::/MANY/"});
    }

    // Compares one volume under the names its readers need: hostImage is opened by ImageDrive, the
    // other two go to mtools. They differ when the drive must find a partition or unpack a file
    // for itself. The volume must have been through fill, as the names and counts below come from
    // there.
    void expectImage(const std::string& hostImage, const std::string& mtoolsImage,
                     const std::string& mtoolsLabelImage) {
        ImageDrive drive(hostImage);
        std::vector<std::string> walked;
        expectSameAsMdir(drive, mtoolsImage, walked);
        // The root, DIR1, DIR1\DIR2 and MANY; this also catches a walk that stopped early.
        EXPECT_EQ(walked.size(), 4u);
        std::string rootListing = runCommand("mdir -a -i " + shellQuoted(mtoolsLabelImage) + " ::");
        std::string label;
        int code = drive.findVolumeLabel(label);
        std::string expectedLabel = mdirLabel(rootListing);
        // A volume without a label is expected to answer with DriveNoMoreFiles and leave the
        // string empty.
        EXPECT_EQ(code, expectedLabel.empty() ? DriveNoMoreFiles : DriveOk);
        EXPECT_EQ(unlisted(label), expectedLabel);
        EXPECT_EQ(drive.diskFree(), mdirFreeBytes(rootListing));
        EXPECT_EQ(drive.diskSize(),
                  minfoTotalBytes(runCommand("minfo -i " + shellQuoted(mtoolsImage) + " ::")));

        std::vector<DirEntry> root;
        ASSERT_EQ(drive.listDirectory("\\", root), DriveNoMoreFiles);
        std::map<std::string, int> attributes;
        // A name that is not listed reads as 0 through operator[], which fails the checks below
        // because they expect at least one attribute bit.
        for (const DirEntry& e : root)
            attributes[e.name.str()] = e.attributes;
        EXPECT_EQ(attributes["HID.TXT"], AttrHidden | AttrArchive);
        EXPECT_EQ(attributes["RO.TXT"], AttrReadOnly | AttrArchive);
        EXPECT_EQ(attributes["SYS.SYS"], AttrSystem | AttrArchive);
        EXPECT_EQ(attributes["LOWER.TXT"], AttrArchive) << "the case byte is not the name";
        EXPECT_EQ(attributes["LONGFI~1.TXT"], AttrArchive);
        EXPECT_EQ(attributes["DIR1"], AttrDirectory);
        // The deleted file is looked up with count, since operator[] would add the very name that
        // must be absent.
        EXPECT_EQ(attributes.count("GAP.TXT"), 0u);
        std::map<std::string, std::string> longNames;
        for (const DirEntry& e : root)
            longNames[e.name.str()] = e.longName;
        EXPECT_EQ(longNames["LONGFI~1.TXT"], "Long file name.txt");
        // A missing entry would read as empty too, but the attribute check above has shown that
        // LOWER.TXT is listed.
        EXPECT_EQ(longNames["LOWER.TXT"], "") << "the same name in another case";
        EXPECT_EQ(longNames["README.TXT"], "");
        std::vector<DirEntry> dir1;
        // The path is in lower case and must still find DIR1.
        ASSERT_EQ(drive.listDirectory("\\dir1\\", dir1), DriveNoMoreFiles);
        ASSERT_EQ(dir1.size(), 3u);
        // Index 2 is DIR2, after "." and "..", hidden by mattrib in fill.
        EXPECT_EQ(dir1[2].attributes, AttrDirectory | AttrHidden);

        // Files read where they lie: the one split around another too.
        auto big = drive.openFile("\\", "BIG.BIN ");
        // The name was passed with a trailing space and must match all the same.
        ASSERT_TRUE(big);
        ASSERT_EQ(big->size(), 300000);
        std::string bytes(300000, '\0');
        EXPECT_EQ(big->readAt(0, bytes.data(), bytes.size()), 300000u);
        // Comparing inside EXPECT_TRUE keeps 300000 bytes out of the failure message.
        EXPECT_TRUE(bytes == patterned(300000));
        std::string tail(100, '\0');
        // A read across the end gives only what is there: 300000 - 299950 = 50 bytes of the 100
        // asked for.
        EXPECT_EQ(big->readAt(299950, tail.data(), tail.size()), 50u);
        EXPECT_EQ(tail.substr(0, 50), patterned(300000).substr(299950));
        auto deep = drive.openFile("\\DIR1\\DIR2\\", "DEEP.DAT");
        ASSERT_TRUE(deep);
        EXPECT_EQ(deep->size(), 6);
        // A directory, an unknown name and an unknown path all give no file.
        EXPECT_FALSE(drive.openFile("\\", "DIR1"));
        EXPECT_FALSE(drive.openFile("\\", "NOPE.TXT"));
        EXPECT_FALSE(drive.openFile("\\NOPE\\", "X.TXT"));
        EXPECT_EQ(drive.listDirectory("\\NOPE\\", dir1), DrivePathNotFound);
        // A path that leads through a file is answered like one that does not exist.
        EXPECT_EQ(drive.listDirectory("\\README.TXT\\", dir1), DrivePathNotFound);
    }

    TempTree tree;
};

} // namespace

TEST_F(FatToolImages, Fat12FloppyWithALabel) {
    std::string image = tree.path("floppy.img");
    ASSERT_TRUE(runTool("mkfs.fat -C -n 'MY DISK 01' " + shellQuoted(image) + " 1440"));
    fill(image);
    expectImage(image, image, image);
}

TEST_F(FatToolImages, Fat16WithoutALabel) {
    std::string image = tree.path("fat16.img");
    // Without -n there is no label entry in the root, so expectImage takes its DriveNoMoreFiles
    // branch.
    ASSERT_TRUE(runTool("mkfs.fat -C -F 16 " + shellQuoted(image) + " 20000"));
    fill(image);
    expectImage(image, image, image);
}

TEST_F(FatToolImages, Fat32LabelledByMlabel) {
    std::string image = tree.path("fat32.img");
    // One sector a cluster gives nearly 80000 clusters, above the 65525 from which a volume counts
    // as FAT32, so mtools can fill this one.
    ASSERT_TRUE(runTool("mkfs.fat -C -F 32 -s 1 " + shellQuoted(image) + " 40000"));
    make(image, {"mlabel '::BIG VOLUME'"});
    fill(image);
    expectImage(image, image, image);
}

// What mkfs.fat -F 32 makes of a small image: FAT32 with fewer clusters than FAT16 may have,
// which fsck.fat reads as FAT32 from its fields (mtools neither writes to it nor counts its
// free space right).
TEST_F(FatToolImages, SmallFat32Volume) {
    std::string image = tree.path("small32.img");
    ASSERT_TRUE(runTool("truncate -s 20M " + shellQuoted(image) + " && mkfs.fat -F 32 -n SMALL " +
                        shellQuoted(image)));
    ImageDrive drive(image);
    std::string label;
    EXPECT_EQ(drive.findVolumeLabel(label), DriveOk);
    EXPECT_EQ(label, "SMALL");
    std::vector<DirEntry> root;
    EXPECT_EQ(drive.listDirectory("\\", root), DriveNoMoreFiles);
    // The volume label is itself an entry of the root, but it must not be listed as a file.
    EXPECT_TRUE(root.empty());
    // "1 files, 1/40298 clusters": used and all.
    std::string check = runCommand("fsck.fat -n " + shellQuoted(image));
    std::size_t files = check.find(" files, ");
    ASSERT_NE(files, std::string::npos) << check;
    std::size_t slash = check.find('/', files);
    ASSERT_NE(slash, std::string::npos) << check;
    // With "1/40298 clusters" stoll reads 40298 after the slash and stops at the space. The used
    // count starts after the last space before the slash.
    const std::int64_t total = std::stoll(check.substr(slash + 1));
    const std::int64_t used = std::stoll(check.substr(check.rfind(' ', slash) + 1));
    // The size covers whole clusters, so dividing it by their number leaves nothing over and gives
    // the cluster size used in the next check.
    EXPECT_EQ(drive.diskSize() % total, 0) << check;
    EXPECT_EQ(drive.diskFree(), (total - used) * (drive.diskSize() / total)) << check;
}

TEST_F(FatToolImages, FirstFatPartitionOfAPartitionedDisk) {
    std::string image = tree.path("disk.img");
    std::string failure;
    ASSERT_TRUE(runTool("truncate -s 24M " + shellQuoted(image) +
                            " && printf 'start=2048, type=6\\n' | "
                            "sfdisk -q " +
                            shellQuoted(image) +
                            " && mkfs.fat -F 16 --offset=2048 -n "
                            "PARTED " +
                            shellQuoted(image) + " 20000",
                        &failure))
        << failure;
    // 2048 sectors of 512 bytes are 1048576 bytes, the 1M that mtools takes after @@. ImageDrive
    // gets the whole disk and has to find the partition through its table.
    const std::string inPartition = image + "@@1M";
    fill(inPartition);
    expectImage(image, inPartition, inPartition);
}

TEST_F(FatToolImages, GzipCompressedImage) {
    std::string image = tree.path("floppy.img");
    ASSERT_TRUE(runTool("mkfs.fat -C -n ZIPPED " + shellQuoted(image) + " 1440"));
    fill(image);
    // Packed only after fill, so that the archive holds the content; -k keeps the plain image,
    // which mtools reads for the comparison.
    ASSERT_TRUE(runTool("gzip -k " + shellQuoted(image)));
    expectImage(image + ".gz", image, image);
}

// The sample floppies, made as the shared fixtures' were, with the listings their README holds.
class FixtureImages : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!toolsInstalled({"gzip", "mkfs.fat", "mcopy", "mmd", "mlabel", "mattrib", "mdel"}))
            GTEST_SKIP() << "gzip, dosfstools or mtools is not installed";
        // A fatal failure in SetUp keeps the test body from running, so no test opens a floppy
        // that was not made.
        ASSERT_FALSE(madeSample("images/labelled.img.gz").empty()) << "the floppies were not made";
    }
    static std::string fixture(const std::string& name) { return madeSample("images/" + name); }
    static std::vector<std::string> listing(ImageDrive& drive, const std::string& dosPath) {
        std::vector<DirEntry> entries;
        // This has to be EXPECT, because ASSERT returns without a value and this function returns
        // one.
        EXPECT_EQ(drive.listDirectory(dosPath, entries), DriveNoMoreFiles) << dosPath;
        std::vector<std::string> lines;
        for (const DirEntry& e : entries) {
            MdirEntry m = asMdir(e);
            // The attributes are added as a decimal sum: 32 is archive, 16 directory, 4 system, 2
            // hidden and 1 read-only. A hidden directory thus ends in 18, and a file with all four
            // file bits in 39.
            lines.push_back(describe(m) + " " + std::to_string(e.attributes));
        }
        return lines;
    }
};

TEST_F(FixtureImages, LabelledFloppy) {
    ImageDrive drive(fixture("labelled.img.gz"));
    std::string label;
    EXPECT_EQ(drive.findVolumeLabel(label), DriveOk);
    EXPECT_EQ(label, "MY DISK .001");
    EXPECT_EQ(listing(drive, "\\"),
              (std::vector<std::string>{
                  "README.TXT 976 1989-05-07 14:03 32", "HELLO.C 91 1990-01-15 9:30 32",
                  "DATA.BIN 512 1992-02-29 12:00 32", "SOURCES <DIR> 0 1993-03-14 10:20 16"}));
    EXPECT_EQ(
        listing(drive, "\\SOURCES\\"),
        (std::vector<std::string>{". <DIR> 0 1993-03-14 10:20 16", ".. <DIR> 0 1993-03-14 10:20 16",
                                  "VERYLONG.TXT 138 1991-12-31 23:59 32"}));
    // This is 2841 clusters of 512 bytes. Six are in use: two for the 976 bytes of README.TXT and
    // one each for HELLO.C, DATA.BIN, SOURCES and VERYLONG.TXT.
    EXPECT_EQ(drive.diskFree(), 1454592);
    // Only the data area counts: of 2880 sectors, 33 go to the boot sector, the two FATs and the
    // root directory.
    EXPECT_EQ(drive.diskSize(), 2847 * 512);
}

TEST_F(FixtureImages, FloppyWithoutALabel) {
    ImageDrive drive(fixture("nolabel.img.gz"));
    std::string label;
    EXPECT_EQ(drive.findVolumeLabel(label), DriveNoMoreFiles) << "NO NAME is no label";
    EXPECT_EQ(label, "");
    EXPECT_EQ(listing(drive, "\\"), (std::vector<std::string>{"HELLO.C 91 1990-01-15 9:30 32",
                                                              "TINY.DAT 41 1988-08-08 8:08 32"}));
    // 2845 clusters of 512 bytes are free of 2847, as the two small files take one each.
    EXPECT_EQ(drive.diskFree(), 1456640);
}

TEST_F(FixtureImages, AttributesDeletedEntriesAndLongNames) {
    ImageDrive drive(fixture("attribs.img.gz"));
    std::string label;
    EXPECT_EQ(drive.findVolumeLabel(label), DriveOk);
    EXPECT_EQ(label, "ATTR TES.T");
    EXPECT_EQ(listing(drive, "\\"),
              (std::vector<std::string>{
                  "HIDDEN.TXT 13 1990-10-10 10:10 34", "SYSTEM.SYS 13 1991-11-11 11:11 36",
                  "READONLY.TXT 16 1992-12-12 12:12 33", "ALLATTR.DAT 24 1993-01-01 0:00 39",
                  "THISIS~1.TXT 21 1995-08-24 9:35 32", "THISIS~2.TXT 18 1995-08-24 9:35 32",
                  "LOWER.TXT 23 1996-02-29 23:58 32", "MIXEDC~1.TXT 12 1997-07-07 7:07 32",
                  "LEVEL1 <DIR> 0 1995-08-24 9:30 16", "HIDDEN.DIR <DIR> 0 1995-08-24 9:30 18"}));
    EXPECT_EQ(
        listing(drive, "\\LEVEL1\\LEVEL2\\LEVEL3\\"),
        (std::vector<std::string>{". <DIR> 0 1995-08-24 9:30 16", ".. <DIR> 0 1995-08-24 9:30 16",
                                  "DEEP.TXT 6 1980-01-01 0:00 32"}));
    EXPECT_EQ(listing(drive, "\\HIDDEN.DIR\\").back(), "SECRET.TXT 19 2000-01-01 0:00 32");
    // 2833 free clusters leave 14 in use: ten for the root's entries, two for LEVEL2 and LEVEL3,
    // and two for DEEP.TXT and SECRET.TXT.
    EXPECT_EQ(drive.diskFree(), 1450496);
    std::vector<DirEntry> root;
    ASSERT_EQ(drive.listDirectory("\\", root), DriveNoMoreFiles);
    std::vector<std::string> longNames;
    for (const DirEntry& e : root)
        if (!e.longName.empty())
            longNames.push_back(e.name.str() + " " + e.longName);
    EXPECT_EQ(longNames, (std::vector<std::string>{"THISIS~1.TXT This is a long file name.txt",
                                                   "THISIS~2.TXT This is another long name.txt",
                                                   "MIXEDC~1.TXT MixedCase.Txt"}));
}

// A long name whose pieces do not belong to the short entry after them (a wrong checksum, a
// piece missing) is no name of it; the names of the other entries stay.
TEST_F(FixtureImages, LongNamePiecesThatDoNotBelongGiveNoLongName) {
    // The floppy is unpacked into a string so that single bytes of its directory can be changed.
    std::shared_ptr<ByteSource> packed = openImageFile(fixture("attribs.img.gz"));
    ASSERT_TRUE(packed);
    std::string image(static_cast<std::size_t>(packed->size()), '\0');
    ASSERT_EQ(packed->readAt(0, image.data(), image.size()), image.size());
    // The entries just before THISIS~1.TXT and THISIS~2.TXT are the first pieces of their names.
    std::size_t first = image.find("THISIS~1TXT");
    std::size_t second = image.find("THISIS~2TXT");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    // Entries are 32 bytes long, so first - 32 is the entry before; 0x0F in its byte 11 marks a
    // long-name piece. This makes sure the changes below hit the right bytes.
    ASSERT_EQ(image[first - 32 + 11], '\x0F');
    ASSERT_EQ(image[second - 32 + 11], '\x0F');
    // Flipping one bit gives a wrong checksum whatever the right one was.
    image[first - 32 + 13] = static_cast<char>(image[first - 32 + 13] ^ 1); // its checksum
    // 29 characters at 13 a piece take three entries, and the one next to the short name must be
    // number 1.
    image[second - 32] = '\x03'; // the sequence jumps from 3 to 3: a piece is missing
    ImageDrive drive(std::shared_ptr<ByteSource>(memorySource(image)));
    std::vector<DirEntry> root;
    ASSERT_EQ(drive.listDirectory("\\", root), DriveNoMoreFiles);
    std::map<std::string, std::string> longNames;
    for (const DirEntry& e : root)
        longNames[e.name.str()] = e.longName;
    EXPECT_EQ(longNames["THISIS~1.TXT"], "");
    EXPECT_EQ(longNames["THISIS~2.TXT"], "");
    EXPECT_EQ(longNames["MIXEDC~1.TXT"], "MixedCase.Txt");
}

TEST_F(FixtureImages, DoubleDensityFloppy) {
    ImageDrive drive(fixture("disk720.img.gz"));
    std::string label;
    EXPECT_EQ(drive.findVolumeLabel(label), DriveOk);
    EXPECT_EQ(label, "DISK720");
    EXPECT_EQ(listing(drive, "\\SOURCES\\").back(), "VERYLONG.TXT 138 1991-12-31 23:59 32");
    EXPECT_EQ(drive.diskFree(), 726016);
    auto file = drive.openFile("\\SOURCES\\", "VERYLONG.TXT");
    ASSERT_TRUE(file);
    std::string text(138, '\0');
    ASSERT_EQ(file->readAt(0, text.data(), text.size()), 138u);
    // The last two of the 138 bytes are a DOS line end, so the text was read up to its very end.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

} // namespace velkor
