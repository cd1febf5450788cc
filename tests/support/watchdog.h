// A bound on how long a test may take: for steps that would otherwise block for ever, such
// as an open or a read that waits on a FIFO.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace velkor {

// Fails the test run (a message on standard error, exit code 1) when it still exists after
// the given seconds; a blocked step cannot be failed in any gentler way.
class Watchdog {
  public:
    Watchdog(int seconds, std::string what);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace velkor
