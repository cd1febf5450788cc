// The watchdog thread of a test that could block.
#include "support/watchdog.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace velkor {

// A helper thread waits for the destructor's flag or the deadline, whichever comes first, and on
// the deadline ends the whole process.
Watchdog::Watchdog(int seconds, std::string what) {
    thread_ = std::thread([this, seconds, what = std::move(what)] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; }))
            return;
        std::fprintf(stderr, "watchdog: %s still blocked after %d s\n", what.c_str(), seconds);
        // _exit flushes no stdio buffers, so the message is pushed out first.
        std::fflush(stderr);
        _exit(1);
    });
}

Watchdog::~Watchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    done_.notify_one();
    thread_.join();
}

} // namespace velkor
