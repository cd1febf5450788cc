// On a vfat mount the listing takes the short names and attributes the filesystem stores.
// Mounting needs rights a test seldom has, so the kernel's answers come through the seam.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/drives/drive_listing.h"
#include "platform/drives/vfat_listing.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Answers yes for any descriptor, so the temporary folder is treated as a vfat mount.
bool onVfat(int) {
    return true;
}

// The second short name is in lower case and ends in ~3 though it is the only such file: the
// listing must take it from here and raise it to upper case.
bool storedNames(int, std::unordered_map<std::string, std::string>& shortOf) {
    shortOf = {{"Program Files", "PROGRA~1"}, {"a much longer name.text", "amuchl~3.tex"}};
    return true;
}

bool refusedNames(int, std::unordered_map<std::string, std::string>&) {
    return false;
}

// A false return means the attributes are not told. The bytes are sums of FAT bits: 0x12 is
// directory 0x10 and hidden 0x02, and 0x27 is archive 0x20, system 0x04, hidden 0x02 and read-only
// 0x01.
bool storedAttributes(int, const char* name, std::uint8_t& a) {
    static const std::map<std::string, std::uint8_t> bytes = {
        {"Program Files", 0x12}, {"sys.dat", 0x27}, {"plain.txt", 0x00}};
    auto it = bytes.find(name);
    if (it == bytes.end())
        return false;
    a = it->second;
    return true;
}

class VfatListingTest : public ::testing::Test {
  protected:
    // The queries outlive the test, so the real ones go back in or later tests would get these
    // canned answers.
    void TearDown() override { vfatQueries() = realVfatQueries(); }
    std::map<std::string, std::uint8_t> list() {
        std::vector<DirEntry> entries;
        HostDirectory dir;
        EXPECT_EQ(readHostDirectory(tree.root(), false, nullptr, entries, dir), DriveNoMoreFiles);
        std::map<std::string, std::uint8_t> out;
        for (const DirEntry& e : entries)
            out[e.name.str()] = e.attributes;
        return out;
    }
    TempTree tree;
};

} // namespace

TEST_F(VfatListingTest, StoredShortNamesAndAttributesAreTaken) {
    tree.dir("Program Files");
    tree.file("a much longer name.text");
    tree.file("sys.dat");
    tree.file("plain.txt");
    tree.file(".hidden by name");
    vfatQueries() = VfatQueries{onVfat, storedNames, storedAttributes};
    auto listed = list();
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed.at("PROGRA~1"), AttrDirectory | AttrHidden);
    EXPECT_EQ(listed.at("AMUCHL~3.TEX"), AttrArchive); // attributes not told: the host rule
    EXPECT_EQ(listed.at("SYS.DAT"), AttrReadOnly | AttrHidden | AttrSystem | AttrArchive);
    EXPECT_EQ(listed.at("PLAIN.TXT"), 0); // the archive bit as stored: cleared
}

TEST_F(VfatListingTest, WhenTheFilesystemWillNotTellTheStableFormStands) {
    tree.dir("Program Files");
    auto host = list();
    // Only the names are refused here. The attributes still come from the filesystem, while the
    // name must equal the one listed above with the real queries.
    vfatQueries() = VfatQueries{onVfat, refusedNames, storedAttributes};
    auto vfat = list();
    ASSERT_EQ(vfat.size(), 1u);
    EXPECT_EQ(vfat.begin()->first, host.begin()->first);
    EXPECT_EQ(vfat.begin()->second, AttrDirectory | AttrHidden);
}

} // namespace velkor
