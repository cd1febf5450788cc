// Entries that vanish between the listing of their directory and their stat are left out.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/drives.h"
#include "platform/drives/drive_listing.h"

namespace velkor {

// Two errno values mean refused access and three mean the path is gone; ESRCH is among those
// because Linux can answer it for a process that has ended.
TEST(VanishingEntries, TheCodesOfAnEntryThatIsGone) {
    struct Case {
        int error, code;
    };
    const Case cases[] = {
        {ENOENT, DrivePathNotFound}, {ESRCH, DrivePathNotFound}, {ENOTDIR, DrivePathNotFound},
        {EACCES, DriveAccessDenied}, {EPERM, DriveAccessDenied}, {EIO, DriveGeneralFailure},
    };
    for (const Case& c : cases)
        EXPECT_EQ(driveCodeOf(c.error), c.code) << c.error;
}

TEST(VanishingEntries, ProcIsListedWhileProcessesComeAndGo) {
    std::vector<DirEntry> entries;
    HostDirectory dir;
    // Each system call starts a shell, so numbered folders appear in /proc and vanish while the
    // loop below lists it.
    std::thread churn([] {
        for (int i = 0; i < 30; ++i)
            std::system("true");
    });
    for (int i = 0; i < 30; ++i) {
        int code = readHostDirectory("/proc", false, nullptr, entries, dir);
        EXPECT_TRUE(code == DriveNoMoreFiles || code == DriveAccessDenied) << code;
    }
    // A std::thread still joinable when destroyed ends the program, so the join comes before the
    // test can return.
    churn.join();
    EXPECT_FALSE(entries.empty());
}

} // namespace velkor
