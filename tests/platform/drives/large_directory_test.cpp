// A host directory whose records take several reads from the kernel, listed whole.
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/drives/drive_listing.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Lists a directory of 3,000 entries made in a fresh tree and checks every one of them.
void expectListedWhole() {
    TempTree tree;
    std::set<std::string> made;
    // Long names of about 60 bytes: 3,000 of them are far more than one read of 64 KB.
    for (int i = 0; i < 3000; ++i) {
        std::string name = "A rather long name for entry number " + std::to_string(i) +
                           (i % 3 ? ".text" : " of the large directory.doc");
        tree.file("big/" + name, static_cast<std::size_t>(i % 17));
        made.insert(name);
    }
    tree.dir("big/SUB");
    tree.file("big/PLAIN.TXT", 5);

    std::vector<DirEntry> entries;
    HostDirectory dir;
    // A small listing first, so that the second reuses what the first left behind.
    ASSERT_EQ(readHostDirectory(tree.path("big/SUB"), true, nullptr, entries, dir),
              DriveNoMoreFiles);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(dir.longName(0), ".");
    EXPECT_EQ(dir.longName(1), "..");

    ASSERT_EQ(readHostDirectory(tree.path("big"), true, nullptr, entries, dir), DriveNoMoreFiles);
    ASSERT_EQ(entries.size(), made.size() + 4);
    EXPECT_EQ(entries[0].name.view(), ".");
    EXPECT_EQ(entries[1].name.view(), "..");
    EXPECT_EQ(dir.longName(0), ".");
    EXPECT_EQ(dir.longName(1), "..");
    std::set<std::string> listed, shortNames;
    for (std::size_t i = 2; i < entries.size(); ++i) {
        const DirEntry& e = entries[i];
        std::string name(dir.longName(i));
        EXPECT_TRUE(shortNames.insert(e.name.str()).second) << e.name.str();
        if (name == "SUB") {
            EXPECT_TRUE(e.attributes & AttrDirectory);
            continue;
        }
        if (name == "PLAIN.TXT") {
            EXPECT_EQ(e.size, 5);
            EXPECT_TRUE(e.longName.empty()) << "an 8.3 name needs no long name";
            continue;
        }
        EXPECT_EQ(e.longName, name);
        const std::size_t number = name.find_first_of("0123456789");
        EXPECT_EQ(e.size, std::stoi(name.substr(number)) % 17) << name;
        listed.insert(name);
    }
    EXPECT_EQ(listed, made);
}

} // namespace

TEST(LargeDirectory, EveryEntryOnceWithItsLongNameAndSizeAndTheDotsFirst) {
    expectListedWhole();
}

// tmpfs is listed without the call that finds the end: each call is read as the last one
// when it leaves room, so a directory that takes many calls shows whether any is cut short.
TEST(LargeDirectory, OnTmpfsEveryEntryIsListedToo) {
    struct statfs fs {};
    if (statfs("/dev/shm", &fs) != 0 || fs.f_type != TMPFS_MAGIC || access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no tmpfs at /dev/shm to write in";
    const char* was = std::getenv("TMPDIR");
    const std::string saved = was ? was : "";
    setenv("TMPDIR", "/dev/shm", 1);
    expectListedWhole();
    if (was)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

} // namespace velkor
