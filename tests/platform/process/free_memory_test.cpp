// The free-memory figure read from /proc/meminfo text.
#include <gtest/gtest.h>

#include "platform/process/free_memory.h"

namespace velkor {

// Checks that the MemAvailable line is turned from kB into bytes, and that a missing line, a
// longer field name, a missing number or one too large for long long gives -1. The real figure
// must be positive.
TEST(FreeMemoryTest, MemAvailableInBytes) {
    struct Case {
        const char* text;
        long long bytes;
    } cases[] = {
        {"MemTotal:       16314668 kB\nMemFree:  1000 kB\nMemAvailable:   12345 kB\n",
         12345LL * 1024},
        {"MemAvailable:\t7 kB\n", 7 * 1024},
        {"MemTotal: 5 kB\nMemFree: 3 kB\n", -1},
        {"XMemAvailable: 5 kB\n", -1},
        {"MemAvailable: kB\n", -1},
        {"MemAvailable: 123456789012345678901 kB\n", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(memAvailableFromMeminfo(c.text), c.bytes) << c.text;
    EXPECT_GT(availableMemoryBytes(), 0);
}

} // namespace velkor
