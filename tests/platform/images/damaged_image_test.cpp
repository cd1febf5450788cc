// Damaged images: every way the structures can point outside themselves gives a clear code
// for the drive or for the one directory it spoils, never a crash or a hang; and every prefix
// of a small image is read without harm.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/files/image_file_source.h"
#include "platform/images/gzip_image.h"
#include "platform/images/image_bytes.h"
#include "platform/images/image_drive.h"
#include "platform/images/image_test_support.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Stores the low byte first, as FAT does. The offset is not checked: both bytes must lie inside
// the image.
void put16(std::string& image, std::size_t at, unsigned value) {
    image[at] = static_cast<char>(value & 0xFF);
    image[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& image, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        image[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The pointer holds only while the string is neither changed nor destroyed. Unsigned bytes keep
// values from 0x80 up from turning negative.
const unsigned char* bytesOf(const std::string& s, std::size_t at) {
    return reinterpret_cast<const unsigned char*>(s.data() + at);
}

// The shape of a FAT volume, read here on its own to aim the damage.
struct Layout {
    std::size_t fat = 0, root = 0, data = 0, clusterBytes = 0;
    std::uint32_t rootCluster = 0;
    int width = 12;
    // Data clusters are numbered from 2, so cluster 2 lies at data itself and cluster 5 lies three
    // clusters further on.
    std::size_t clusterAt(std::uint32_t c) const { return data + (c - 2) * clusterBytes; }
};

// The areas follow one another: reserved sectors, the FAT copies, the fixed root, the data. For
// example, with 512-byte sectors, 1 reserved sector, 2 FATs of 9 sectors and 224 root entries, fat
// is 512, root is 9728 and data is 16896.
Layout layoutOf(const std::string& image) {
    Layout l;
    const std::size_t bps = le16(bytesOf(image, 11));
    // A 16-bit FAT size of zero means that the size is in the 32-bit field of FAT32.
    const std::size_t fatSectors =
        le16(bytesOf(image, 22)) ? le16(bytesOf(image, 22)) : le32(bytesOf(image, 36));
    l.clusterBytes = bps * static_cast<unsigned char>(image[13]);
    l.fat = le16(bytesOf(image, 14)) * bps;
    l.root = l.fat + static_cast<unsigned char>(image[16]) * fatSectors * bps;
    l.data = l.root + le16(bytesOf(image, 17)) * 32;
    // No fixed root entries marks FAT32, whose root is a cluster chain like any other directory.
    // Here root equals data, so rootEntry finds nothing, and the root must be searched with
    // entryIn at rootCluster.
    if (le16(bytesOf(image, 17)) == 0) {
        l.width = 32;
        l.rootCluster = le32(bytesOf(image, 44));
    }
    return l;
}

// Changes the first copy of the FAT only. For a 12-bit volume the value must fit in 12 bits.
void setFat(std::string& image, const Layout& l, std::uint32_t cluster, std::uint32_t value) {
    if (l.width == 32) {
        put32(image, l.fat + cluster * 4, value);
        return;
    }
    // Two 12-bit entries share three bytes. Cluster 2 starts at byte 3 and takes the low 12 bits
    // of the word there; cluster 3 starts at byte 4 and takes the high 12. The mask keeps the four
    // bits that belong to the neighbour.
    std::size_t at = l.fat + cluster + cluster / 2;
    unsigned old = le16(bytesOf(image, at));
    put16(image, at, cluster & 1 ? (old & 0x000F) | (value << 4) : (old & 0xF000) | value);
}

std::uint32_t fatEntry(const std::string& image, const Layout& l, std::uint32_t cluster) {
    // The top four bits of a FAT32 entry are reserved and not part of the cluster number.
    if (l.width == 32)
        return le32(bytesOf(image, l.fat + cluster * 4)) & 0x0FFFFFFF;
    unsigned raw = le16(bytesOf(image, l.fat + cluster + cluster / 2));
    return cluster & 1 ? raw >> 4 : raw & 0xFFF;
}

// The offset of the root entry whose 11-byte name is given.
std::size_t rootEntry(const std::string& image, const Layout& l, const char* name11) {
    for (std::size_t at = l.root; at < l.data; at += 32)
        if (std::memcmp(image.data() + at, name11, 11) == 0)
            return at;
    // The test is marked as failed but goes on, so an offset inside the image is still returned.
    ADD_FAILURE() << "no entry " << name11;
    return l.root;
}

// The offset of the entry whose 11-byte name is given in the directory bytes [at, at + n).
std::size_t entryIn(const std::string& image, std::size_t at, std::size_t n, const char* name11) {
    // Only whole 32-byte entries are compared, and the range given must lie inside the image.
    for (std::size_t e = at; e + 32 <= at + n; e += 32)
        if (std::memcmp(image.data() + e, name11, 11) == 0)
            return e;
    ADD_FAILURE() << "no entry " << name11;
    return at;
}

// Reads only the low word of the start cluster, which is enough for FAT12; on FAT32 the high word
// at offset 20 is needed too.
std::uint32_t dir1Cluster(const std::string& image, const Layout& l) {
    return le16(bytesOf(image, rootEntry(image, l, "DIR1       ") + 26));
}

// Walks the whole tree (a few levels deep at most: damage can make a directory its own
// child) and gives the code of every directory that did not list.
std::string walkCodes(ImageDrive& drive) {
    std::string codes;
    // A std::function held by reference lets the lambda call itself.
    std::function<void(const std::string&, int)> walk = [&](const std::string& path, int depth) {
        std::vector<DirEntry> entries;
        int code = drive.listDirectory(path, entries);
        // DriveNoMoreFiles is the code of a listing that reached its end. Any other code is noted
        // with the path, and nothing below that directory is visited.
        if (code != DriveNoMoreFiles) {
            codes += path + "=" + std::to_string(code) + " ";
            return;
        }
        for (const DirEntry& e : entries) {
            if ((e.attributes & AttrDirectory) && e.name.view() != "." && e.name.view() != ".." &&
                depth < 6)
                walk(path + e.name.str() + "\\", depth + 1);
            if (!(e.attributes & AttrDirectory)) {
                // The file may fail to open, hence the check below. What is read is not compared:
                // the calls only have to return. At most 64 KiB is read, in steps of 4096, so a
                // false size of 1 GiB does not make the walk long.
                auto file = drive.openFile(path, e.name.view());
                char buffer[4096];
                if (file)
                    for (std::int64_t at = 0; at < file->size() && at < 65536; at += 4096)
                        if (file->readAt(at, buffer, sizeof buffer) == 0)
                            break;
            }
        }
    };
    walk("\\", 0);
    std::string label;
    // The label is asked for even when the root did not list, since the two can fail apart: a CD
    // keeps its label in the volume descriptor, outside the root directory.
    int labelCode = drive.findVolumeLabel(label);
    (void)drive.diskFree();
    (void)drive.diskSize();
    // A volume without damage gives the label part alone, as in label=0; a spoilt DIR1 puts its
    // path and code before it.
    return codes + "label=" + std::to_string(labelCode);
}

// Takes its own copy of the image, which moves into the memory source, so the drive does not
// depend on the caller's string.
std::string walkCodes(std::string image) {
    ImageDrive drive(std::shared_ptr<ByteSource>(memorySource(std::move(image))));
    return walkCodes(drive);
}

class DamagedImages : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the bodies can count on the images
        // being there.
        if (!toolsInstalled({"mkfs.fat", "mcopy", "mmd", "genisoimage"}))
            GTEST_SKIP() << "mtools, dosfstools or genisoimage are not installed";
        // Together with the two dot entries, 40 files take 42 entries of 32 bytes, 1344 in all.
        // That is more than one 512-byte cluster, as the chain damages below need.
        for (int i = 0; i < 40; ++i)
            tree.file("host/F" + std::to_string(i) + ".TXT", 700);
        floppy = makeFat("floppy.img", "-n DAMAGE 1440");
        // One sector per cluster gives a volume of 40000 KiB nearly 80000 clusters, enough for a
        // true FAT32. It gets no label, so its undamaged answer is label=18.
        fat32 = makeFat("fat32.img", "-F 32 -s 1 40000");
        tree.file("cd/README.TXT", 10);
        tree.file("cd/SUB/INNER.TXT", 10);
        std::string failure;
        EXPECT_TRUE(runTool("genisoimage -quiet -V DAMAGE -o " + shellQuoted(tree.path("cd.iso")) +
                                " " + shellQuoted(tree.path("cd")),
                            &failure))
            << failure;
        iso = readAll(tree.path("cd.iso"));
    }

    // A FAT image with a file in the root and a directory DIR1 of several clusters.
    std::string makeFat(const std::string& name, const std::string& options) {
        std::string image = tree.path(name);
        std::string files;
        for (int i = 0; i < 40; ++i)
            files += " " + shellQuoted(tree.path("host/F" + std::to_string(i) + ".TXT"));
        std::string failure;
        EXPECT_TRUE(runTool("mkfs.fat -C " + shellQuoted(image) + " " + options +
                                " && MTOOLS_SKIP_CHECK=1 mmd -i " + shellQuoted(image) +
                                " ::/DIR1 && MTOOLS_SKIP_CHECK=1 mcopy -i " + shellQuoted(image) +
                                files + " ::/DIR1/ && MTOOLS_SKIP_CHECK=1 mcopy -i " +
                                shellQuoted(image) + " " + shellQuoted(tree.path("host/F0.TXT")) +
                                " ::/ROOT.TXT",
                            &failure))
            << failure;
        return readAll(image);
    }

    // The offset of the directory record of SUB in the root extent of the ISO image.
    std::size_t isoSubRecord() const {
        // The primary volume descriptor is sector 16, the root's record stands at byte 156 in it,
        // and the extent's sector number at byte 2 of that record.
        const std::size_t rootAt = le32(bytesOf(iso, 16 * 2048 + 156 + 2)) * 2048u;
        // The first byte of a record is its length and leads to the next one; a zero ends the
        // records of the sector. Only the first sector of the root is searched.
        for (std::size_t at = rootAt; at < rootAt + 2048 && iso[at] != 0;
             at += static_cast<unsigned char>(iso[at]))
            if (iso[at + 32] == 3 && std::memcmp(iso.data() + at + 33, "SUB", 3) == 0)
                return at;
        ADD_FAILURE() << "no SUB record";
        return rootAt;
    }

    TempTree tree;
    std::string floppy, fat32, iso;
};

} // namespace

TEST_F(DamagedImages, EachDamageGivesItsCode) {
    // Neither the root nor the label can be read: the volume as a whole was refused.
    const std::string notReady = "\\=21 label=21";
    // Only DIR1 fails; the root that holds it lists, and the label is found.
    const std::string dir1Fails = "\\DIR1\\=30 label=0";
    struct Case {
        const char* what;
        std::function<std::string()> damaged;
        std::string expected;
    };
    // The layouts come from the undamaged images. Each case then changes a copy of its own, so
    // damages do not add up.
    const Layout f = layoutOf(floppy);
    const std::uint32_t first = dir1Cluster(floppy, f);
    const Layout f32 = layoutOf(fat32);
    std::vector<Case> cases = {
        {"the undamaged floppy", [&] { return floppy; }, "label=0"},
        {"the undamaged FAT32 volume", [&] { return fat32; }, "label=18"},
        {"the undamaged CD", [&] { return iso; }, "label=0"},
        {"cut inside the boot sector", [&] { return floppy.substr(0, 300); }, notReady},
        {"cut inside the FAT", [&] { return floppy.substr(0, f.fat + 100); }, "\\=30 label=0"},
        {"cut inside a directory", [&] { return floppy.substr(0, f.clusterAt(first) + 600); },
         dir1Fails},
        {"a FAT chain that loops",
         [&] {
             std::string d = floppy;
             // From 0xFF8 up an entry marks the end of a chain. Were DIR1 one cluster long, the
             // line below would take that mark for a cluster number and write in the wrong place.
             EXPECT_LT(fatEntry(d, f, first), 0xFF8u) << "DIR1 takes several clusters";
             setFat(d, f, fatEntry(d, f, first), first);
             return d;
         },
         dir1Fails},
        {"a cluster that is its own successor",
         [&] {
             std::string d = floppy;
             setFat(d, f, first, first);
             return d;
         },
         dir1Fails},
        {"a directory starting past the last cluster",
         [&] {
             std::string d = floppy;
             // 0xFF0 is 4080, still below the end marks, but a floppy of 2880 sectors cannot have
             // that many clusters.
             put16(d, rootEntry(d, f, "DIR1       ") + 26, 0xFF0);
             return d;
         },
         dir1Fails},
        {"a chain going past the last cluster",
         [&] {
             std::string d = floppy;
             // The first cluster is sound here and the second is not, yet the directory as a whole
             // must fail.
             setFat(d, f, first, 0xFF0);
             return d;
         },
         dir1Fails},
        {"a chain through a free cluster",
         [&] {
             std::string d = floppy;
             // Zero marks a free cluster, which no chain may pass through.
             setFat(d, f, first, 0);
             return d;
         },
         dir1Fails},
        {"a file whose chain loops (its directory still lists)",
         [&] {
             std::string d = floppy;
             std::uint32_t c = le16(bytesOf(d, rootEntry(d, f, "ROOT    TXT") + 26));
             // The false size asks for far more than the file's 700 bytes, so reading follows the
             // chain into its loop. Listing needs only the entry, so no directory fails.
             put32(d, rootEntry(d, f, "ROOT    TXT") + 28, 1 << 30);
             setFat(d, f, c, c);
             return d;
         },
         "label=0"},
        {"zero sectors per cluster",
         [&] {
             std::string d = floppy;
             // Byte 13 of the boot sector holds the sectors per cluster; with zero there no
             // cluster has a size.
             d[13] = 0;
             return d;
         },
         notReady},
        {"a FAT32 root chain that loops",
         [&] {
             std::string d = fat32;
             setFat(d, f32, f32.rootCluster, f32.rootCluster);
             return d;
         },
         "\\=30 label=18"},
        {"a FAT32 root cluster past the end",
         [&] {
             std::string d = fat32;
             // The root's first cluster is at byte 44. The new value is just below the end marks,
             // which start at 0x0FFFFFF8, and far past the volume's clusters.
             put32(d, 44, 0x0FFFFFF0);
             return d;
         },
         "\\=30 label=18"},
        {"a CD directory extent past the end",
         [&] {
             std::string d = iso;
             // An ISO record stores its numbers twice, low byte first and then high byte first.
             // This changes the first form only, and so do the other put32 cases on the CD.
             put32(d, isoSubRecord() + 2, 0x00FFFFFF);
             return d;
         },
         "\\SUB\\=30 label=0"},
        {"a CD directory length past the end",
         [&] {
             std::string d = iso;
             put32(d, isoSubRecord() + 10, 0x7FFFFFFF);
             return d;
         },
         "\\SUB\\=30 label=0"},
        {"a CD root extent past the end",
         [&] {
             std::string d = iso;
             // The label stands in the descriptor, so it is still found when the root cannot be
             // read.
             put32(d, 16 * 2048 + 156 + 2, 0x7FFFFFFF);
             return d;
         },
         "\\=30 label=0"},
        {"a CD directory record too short to hold its name",
         [&] {
             std::string d = iso;
             // A record has 33 bytes before its name, so SUB needs at least 36. The bad record
             // belongs to the root's own list, so it is the root that fails.
             d[isoSubRecord()] = 20;
             return d;
         },
         "\\=30 label=0"},
        {"a CD name that is nothing but its version (the record is passed over)",
         [&] {
             std::string d = iso;
             std::size_t at = isoSubRecord();
             // With the version ;1 taken off, no name is left. SUB is then not listed at all, so
             // the walk never enters it and no code is noted.
             d[at + 32] = 2;
             d[at + 33] = ';';
             d[at + 34] = '1';
             return d;
         },
         "label=0"},
        {"a FAT subdirectory entry that points back at its own directory",
         [&] {
             std::string d = floppy;
             std::size_t at = entryIn(d, f.clusterAt(first), f.clusterBytes, "F0      TXT");
             // Attribute 0x10 turns the file into a directory, and its start cluster becomes that
             // of DIR1. The walk goes one level down and must be refused there, well before its
             // own depth limit.
             d[at + 11] = 0x10;
             put16(d, at + 26, first);
             return d;
         },
         "\\DIR1\\F0.TXT\\=30 label=0"},
        {"a FAT32 subdirectory entry that points at the root",
         [&] {
             std::string d = fat32;
             std::size_t entry =
                 entryIn(d, f32.clusterAt(f32.rootCluster), f32.clusterBytes, "DIR1       ");
             // On FAT32 the start cluster is split: the low word at byte 26 and the high word at
             // byte 20.
             const std::uint32_t dir1 =
                 le16(bytesOf(d, entry + 26)) | (std::uint32_t{le16(bytesOf(d, entry + 20))} << 16);
             std::size_t at = entryIn(d, f32.clusterAt(dir1), f32.clusterBytes, "F0      TXT");
             d[at + 11] = 0x10;
             put16(d, at + 26, f32.rootCluster & 0xFFFF);
             put16(d, at + 20, f32.rootCluster >> 16);
             return d;
         },
         "\\DIR1\\F0.TXT\\=30 label=18"},
        {"CD directory records that form a loop",
         [&] {
             std::string d = iso;
             const std::size_t root = 16 * 2048 + 156;
             // The 8 bytes are the extent's sector in both byte orders, so SUB now points at the
             // root that contains it.
             d.replace(isoSubRecord() + 2, 8, d.substr(root + 2, 8));
             return d;
         },
         "\\SUB\\=30 label=0"},
        {"a CD root of length 0",
         [&] {
             std::string d = iso;
             // A CD directory holds at least the records of itself and its parent, so a length of
             // 0 is damage and not an empty directory.
             put32(d, 16 * 2048 + 156 + 10, 0);
             return d;
         },
         "\\=30 label=0"},
        {"a CD directory of length 0",
         [&] {
             std::string d = iso;
             put32(d, isoSubRecord() + 10, 0);
             return d;
         },
         "\\SUB\\=30 label=0"},
        {"a CD directory that ends inside a record",
         [&] {
             std::string d = iso;
             // The records for the directory and its parent take 34 bytes each, 33 and a one-byte
             // name. The length of 88 thus stops 20 bytes into the third record.
             put32(d, isoSubRecord() + 10, 34 + 34 + 20);
             return d;
         },
         "\\SUB\\=30 label=0"},
        {"a CD record that runs past its sector",
         [&] {
             std::string d = iso;
             const std::size_t root = 16 * 2048 + 156;
             put32(d, root + 10, 4096); // the root's extent takes the next sector too
             const std::size_t rootAt = le32(bytesOf(d, root + 2)) * 2048u;
             std::size_t at = rootAt;
             while (d[at] != 0)
                 at += static_cast<unsigned char>(d[at]);
             // Records of one-letter names up to the last, which runs into the next sector.
             for (bool crossed = false; !crossed; at += 255) {
                 crossed = at + 255 > rootAt + 2048;
                 d[at] = static_cast<char>(255);
                 d[at + 32] = 1;
                 d[at + 33] = 'X';
             }
             return d;
         },
         "\\=30 label=0"},
        {"a CD with no block size",
         [&] {
             std::string d = iso;
             // The logical block size is at byte 128 of the descriptor, and all extents are
             // counted in it.
             put16(d, 16 * 2048 + 128, 0);
             return d;
         },
         notReady},
        {"a CD cut after its volume descriptors", [&] { return iso.substr(0, 18 * 2048); },
         "\\=30 label=0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walkCodes(c.damaged()), c.expected) << c.what;
}

TEST_F(DamagedImages, DamagedGzipIsNotReady) {
    std::string packed = tree.path("floppy.img");
    ASSERT_TRUE(runTool("gzip -k " + shellQuoted(packed)));
    std::string gz = readAll(packed + ".gz");
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badCrc = gz;
    // The last 8 bytes of a gzip member are the check sum and then the length, so the sixth byte
    // from the end lies in the check sum. An XOR with a value other than zero is sure to change
    // it.
    badCrc[badCrc.size() - 6] = static_cast<char>(badCrc[badCrc.size() - 6] ^ 0x55);
    std::vector<Case> cases = {{"cut short", gz.substr(0, gz.size() / 2)},
                               {"a wrong check sum", badCrc},
                               {"only the magic", gz.substr(0, 2)}};
    for (const Case& c : cases) {
        std::string path = tree.path("bad.img.gz");
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the drive opens it; each case overwrites the last.
        std::ofstream(path, std::ios::binary) << c.bytes;
        ImageDrive drive(path);
        EXPECT_EQ(walkCodes(drive), "\\=21 label=21") << c.what;
    }
    // Unpacked, this holds the floppy twice, and the boot sector at the front describes only the
    // first copy.
    std::ofstream(tree.path("good.img.gz"), std::ios::binary) << gz << gz;
    ImageDrive twice(tree.path("good.img.gz"));
    EXPECT_EQ(walkCodes(twice), "label=0") << "two members are one stream";
    auto small = memorySource(gz);
    // The floppy unpacks to far more than 1000 bytes, so no source may be returned.
    EXPECT_FALSE(gunzippedSource(*small, 1000)) << "past the limit";
}

TEST_F(DamagedImages, EveryPrefixOfASmallImage) {
    std::string failure;
    std::string image = tree.path("small.img");
    ASSERT_TRUE(runTool("mkfs.fat -C -n SMALL " + shellQuoted(image) +
                            " 64 && MTOOLS_SKIP_CHECK=1 mmd -i " + shellQuoted(image) +
                            " ::/D && MTOOLS_SKIP_CHECK=1 mcopy -i " + shellQuoted(image) + " " +
                            shellQuoted(tree.path("host/F1.TXT")) + " " +
                            shellQuoted(tree.path("host/F2.TXT")) + " ::/D/",
                        &failure))
        << failure;
    std::shared_ptr<ByteSource> whole = memorySource(readAll(image));
    const std::int64_t size = whole->size();
    // The answer for the whole image is what each prefix is measured against.
    std::string full = walkCodes(*std::make_unique<ImageDrive>(whole));
    EXPECT_EQ(full, "label=0");
    int complete = 0, failed = 0;
    // Both ends count: the empty prefix and the whole image. The small volume of 64 KiB keeps a
    // cut at every byte affordable.
    for (std::int64_t n = 0; n <= size; ++n) {
        ImageDrive drive(std::shared_ptr<ByteSource>(sliceOf(whole, 0, n)));
        std::string codes = walkCodes(drive);
        // A prefix must give the full answer, be refused as a whole, or show a failed directory.
        // Any other answer, such as a listing silently cut short, fails the test.
        if (codes == full)
            ++complete;
        else if (codes == "\\=21 label=21" || codes.find("=30") != std::string::npos)
            ++failed;
        else
            ADD_FAILURE() << n << ": " << codes;
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(complete, 0) << "the free space past the last file is never read for a listing";
}

TEST_F(DamagedImages, PrefixesOfACdImage) {
    std::shared_ptr<ByteSource> whole = memorySource(iso);
    // The steps are fine up to 40000, which takes in the descriptors from byte 32768 on, and
    // coarse after that. Both steps are odd, so the cuts fall at changing places within the
    // 2048-byte sectors.
    for (std::int64_t n = 0; n <= whole->size(); n += n < 40000 ? 61 : 4093) {
        ImageDrive drive(std::shared_ptr<ByteSource>(sliceOf(whole, 0, n)));
        std::string codes = walkCodes(drive);
        EXPECT_TRUE(codes == "\\=21 label=21" || codes.find("=30") != std::string::npos ||
                    codes == "label=0")
            << n << ": " << codes;
    }
}

} // namespace velkor
