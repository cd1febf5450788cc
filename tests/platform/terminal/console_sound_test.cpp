// The real sound: whatever the machine can play, the wait of a tone always happens.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/sound.h"
#include "platform/terminal/real_terminal.h"

namespace velkor {

TEST(ConsoleSound, TonesAndPausesWaitTheirLength) {
    Sound& sound = consoleSound();
    using Clock = std::chrono::steady_clock;
    for (int hz : {0, 18, 500}) {
        auto start = Clock::now();
        if (hz == 0)
            sound.pause(30);
        else
            sound.tone(hz, 30);
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30)) << hz << " Hz";
    }
    auto start = Clock::now();
    sound.tone(500, 0);
    sound.pause(-5);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "no length, no wait";
}

} // namespace velkor
