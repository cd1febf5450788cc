// The writers' lock: one holder at a time, on the file the name stands for when it is held,
// and on the folder while there is no file yet.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/files/writer_lock.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

ino_t inodeOf(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

ino_t inodeAt(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST(WriterLock, ASecondWriterWaitsAndThenFindsItBusyUntilTheFirstLetsGo) {
    TempTree tree;
    struct Case {
        const char* what;
        bool fileThere;
    } cases[] = {{"a catalogue file", true}, {"no file yet: its folder", false}};
    for (const Case& c : cases) {
        const std::string file = tree.path(std::string(c.fileThere ? "A" : "B") + ".CAT");
        if (c.fileThere)
            writeFile(file, "V");
        WriterLock first, second;
        ASSERT_EQ(lockWriter(file, first), WriterLockResult::Held) << c.what;
        EXPECT_EQ(lockWriter(file, second, 100), WriterLockResult::Busy) << c.what;
        EXPECT_EQ(second.fd, -1) << c.what;
        unlockWriter(first);
        EXPECT_EQ(lockWriter(file, second, 100), WriterLockResult::Held) << c.what;
        unlockWriter(second);
    }
}

// A writer that replaces the file (a new one renamed over it) while a second one waits: the
// second locks the new file, not the one that has gone, and a file made while the folder was
// locked is locked itself.
TEST(WriterLock, TheLockHeldIsOnTheFileTheNameStandsForNow) {
    TempTree tree;
    const std::string file = tree.path("VELK.CAT");
    struct Case {
        const char* what;
        bool fileThere;
    } cases[] = {{"replaced", true}, {"made", false}};
    for (const Case& c : cases) {
        std::remove(file.c_str());
        if (c.fileThere)
            writeFile(file, "old");
        WriterLock first;
        ASSERT_EQ(lockWriter(file, first), WriterLockResult::Held) << c.what;
        std::thread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            writeFile(tree.path("new.tmp"), "new");
            std::rename(tree.path("new.tmp").c_str(), file.c_str());
            unlockWriter(first);
        });
        WriterLock second;
        EXPECT_EQ(lockWriter(file, second), WriterLockResult::Held) << c.what;
        writer.join();
        EXPECT_EQ(inodeOf(second.fd), inodeAt(file)) << c.what;
        unlockWriter(second);
    }
}

TEST(WriterLock, NothingIsLeftOnTheDisk) {
    TempTree tree;
    const std::string file = tree.path("VELK.CAT");
    writeFile(file, "V");
    WriterLock lock;
    ASSERT_EQ(lockWriter(file, lock), WriterLockResult::Held);
    unlockWriter(lock);
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(tree.root()))
        entries += e.path().filename() == "VELK.CAT" ? 1 : 100;
    EXPECT_EQ(entries, 1);
}

} // namespace velkor
