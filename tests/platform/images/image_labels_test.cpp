// The label of an image drive is upper-cased as every other drive's, wherever the volume keeps
// it: a FAT root label entry, a FAT boot sector, an ISO 9660 volume identifier.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/images/gzip_image.h"
#include "platform/images/image_drive.h"
#include "platform/images/image_test_support.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The root label entry of a FAT12 floppy: the entry with the volume attribute.
std::size_t labelEntry(const std::string& floppy) {
    const std::size_t root = 19 * 512; // one reserved sector, two FATs of 9
    for (std::size_t at = root; at < root + 224 * 32; at += 32)
        if (floppy[at + 11] == 0x08)
            return at;
    ADD_FAILURE() << "no label entry";
    return root;
}

std::string labelOf(std::string image) {
    ImageDrive drive(std::shared_ptr<ByteSource>(memorySource(std::move(image))));
    std::string label;
    EXPECT_EQ(drive.findVolumeLabel(label), DriveOk);
    return label;
}

} // namespace

TEST(ImageLabels, EveryKindOfLabelIsUpperCased) {
    if (!toolsInstalled({"mkfs.fat", "genisoimage"}))
        GTEST_SKIP() << "dosfstools or genisoimage are not installed";
    TempTree tree;
    std::string failure;
    ASSERT_TRUE(
        runTool("mkfs.fat -C -n 'Test!' " + shellQuoted(tree.path("f.img")) + " 1440", &failure))
        << failure;
    tree.file("cd/A.TXT", 1);
    ASSERT_TRUE(runTool("genisoimage -quiet -V 'my-vol-id' -o " + shellQuoted(tree.path("a.iso")) +
                            " " + shellQuoted(tree.path("cd")) + " && genisoimage -quiet -V " +
                            "'ISO Label' -o " + shellQuoted(tree.path("b.iso")) + " " +
                            shellQuoted(tree.path("cd")),
                        &failure))
        << failure;
    const std::string floppy = readAll(tree.path("f.img"));
    ASSERT_EQ(floppy.substr(labelEntry(floppy), 5), "Test!") << "mkfs.fat keeps the case";
    // The boot sector's label alone, when the root has no label entry.
    std::string bootOnly = floppy;
    bootOnly[labelEntry(bootOnly)] = static_cast<char>(0xE5);
    bootOnly.replace(0x2B, 11, "label1     ");
    struct {
        const char* what;
        std::string image;
        const char* label;
    } cases[] = {
        {"a FAT root label entry", floppy, "TEST!"},
        {"a FAT boot sector", bootOnly, "LABEL1"},
        {"an ISO volume identifier", readAll(tree.path("a.iso")), "MY-VOL-I.D"},
        {"an ISO volume identifier with blanks", readAll(tree.path("b.iso")), "ISO LABE.L"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labelOf(c.image), c.label) << c.what;
}

} // namespace velkor
