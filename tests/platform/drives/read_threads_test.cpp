// How many threads a drive read takes: VELKOR_THREADS when it is a number from 1 on, else the
// cores the process may run on, at most 8.
#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/drives/read_ahead.h"
#include "support/program_test.h"

namespace velkor {

namespace {

class ReadThreadsTest : public ProgramTest {};

TEST_F(ReadThreadsTest, TheVariableOrTheCoresAtMostEight) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    const int cores = std::clamp(CPU_COUNT(&set), 1, 8);
    struct Case {
        std::string given;
        int expected;
    };
    const std::vector<Case> cases = {
        {"1", 1},     {"3", 3},      {"12", 12},      {"", cores},
        {"0", cores}, {"-2", cores}, {"four", cores}, {"4x", cores},
    };
    for (const Case& c : cases) {
        tp->environment.vars["VELKOR_THREADS"] = c.given;
        EXPECT_EQ(driveReadThreads(), c.expected) << "VELKOR_THREADS=" << c.given;
    }
}

} // namespace

} // namespace velkor
