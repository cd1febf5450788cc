// The host's mount table read from its text: both layouts, escapes and damaged lines.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/drives/drive_mounts.h"

namespace velkor {

namespace {

// A mount as "point|source|type|major:minor", "-" for no device numbers.
std::vector<std::string> described(const std::vector<MountRecord>& mounts) {
    // One string per mount, in table order, so a single vector comparison in a test also catches a
    // missing, extra or misplaced mount.
    std::vector<std::string> out;
    for (const MountRecord& m : mounts)
        out.push_back(m.mountPoint + "|" + m.source + "|" + m.type + "|" +
                      (m.hasDevice
                           ? std::to_string(m.deviceMajor) + ":" + std::to_string(m.deviceMinor)
                           : std::string("-")));
    return out;
}

} // namespace

// The layout is decided line by line. A third field that is a device number means mountinfo, where
// the source and type follow the dash; a line of that kind lacking the dash or the source is
// dropped. Otherwise the first three fields are source, point and type: "42 22 7:x ..." therefore
// gives point 22, source 42 and type 7:x without numbers, while "garbage" has too few fields. An
// escape is a backslash and three octal digits, so \040 is 32, a blank.
TEST(MountTable, ReadsMountinfoAndMountsLinesAndLeavesOutWhatIsNeither) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> mounts;
    } cases[] = {
        {"mountinfo without optional fields",
         "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw,errors=remount-ro\n",
         {"/|/dev/sda1|ext4|8:1"}},
        {"mountinfo with optional fields before the dash",
         "36 35 98:0 /mnt1 /mnt/parent rw,noatime shared:1 master:2 propagate_from:3 - ext3 "
         "/dev/root rw\n",
         {"/mnt/parent|/dev/root|ext3|98:0"}},
        {"mountinfo escapes in the point and the source",
         "90 22 8:17 / /media/ann/MY\\040DISK rw shared:5 - vfat /dev/disk\\040one rw\n",
         {"/media/ann/MY DISK|/dev/disk one|vfat|8:17"}},
        {"a mountinfo line without its last newline, with tabs",
         "40\t22\t0:35 / /proc rw - proc proc rw",
         {"/proc|proc|proc|0:35"}},
        {"mounts lines",
         "/dev/sdb1 /media/usb\\040stick vfat rw,nosuid 0 0\ntmpfs /run tmpfs rw 0 0\n",
         {"/media/usb stick|/dev/sdb1|vfat|-", "/run|tmpfs|tmpfs|-"}},
        {"damaged lines among good ones",
         "\n"
         "garbage\n"
         "40 22 0:35 / /proc rw shared:13\n"    // no dash
         "41 22 0:36 / /sys rw - sysfs\n"       // no source after the type
         "42 22 7:x / /loop rw - ext4 /dev/l\n" // not a device number: the mounts layout
         "   \n"
         "43 22 8:2 / /home rw - ext4 /dev/sda2 rw\n",
         {"22|42|7:x|-", "/home|/dev/sda2|ext4|8:2"}},
        {"empty", "", {}},
    };
    // The case's description goes with a failure, since the texts themselves are hard to tell
    // apart in the output.
    for (const Case& c : cases)
        EXPECT_EQ(described(parseMountTable(c.text)), c.mounts) << c.what;
}

TEST(MountTable, TheRunningHostsMountinfoHasItsRootWithDeviceNumbers) {
    std::ifstream in("/proc/self/mountinfo");
    if (!in)
        GTEST_SKIP() << "no /proc/self/mountinfo here";
    // Reads to the end of the stream without asking for a size, because files under /proc commonly
    // report 0. The stream buffer iterators also keep blanks and newlines, which the parser needs
    // to split lines.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bool root = false;
    // One matching record is enough: other mounts may lack a type or numbers without failing the
    // test, and the whole table is printed if none matches.
    for (const MountRecord& m : parseMountTable(text))
        root |= m.mountPoint == "/" && m.hasDevice && !m.type.empty();
    EXPECT_TRUE(root) << text;
}

} // namespace velkor
