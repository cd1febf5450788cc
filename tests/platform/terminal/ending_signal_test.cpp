// The ending signals while the program's own handler writes what it must keep.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/terminal/terminal_restore.h"

namespace velkor {

namespace {

// The handler of the child: marks that it got through its work, as the recovery write would.
int workDone = -1;
int signalDuringWork = 0;

void handler(int) {
    if (signalDuringWork)
        std::raise(signalDuringWork);
    if (::write(workDone, "done", 4) != 4)
        ::_exit(5);
}

// Runs a child that is sent first, then (before its main flow acts) second when it is not
// 0, then during the handler's work during when it is not 0. Returns what the handler wrote
// and the signal that ended the child.
std::pair<std::string, int> endChild(int first, int second, int during) {
    int pipeFds[2];
    EXPECT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        workDone = pipeFds[1];
        signalDuringWork = during;
        installTerminalSignalHandlers();
        setEndingSignalHandler(handler);
        std::raise(first);
        if (second)
            std::raise(second);
        if (!endingSignalPending())
            ::_exit(3);
        runEndingSignalHandler();
        ::_exit(4);
    }
    ::close(pipeFds[1]);
    std::string got;
    char buffer[16];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return {got, WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status)};
}

} // namespace

// A closed terminal sends its hang-up more than once (the terminal's owner and the kernel
// both do), a user repeats a kill that seems to do nothing, and either may come while the
// changes are being written: none of them skips the work.
TEST(EndingSignalTest, ARepeatedHangUpOrASignalDuringTheWorkDoesNotCutItShort) {
    struct Case {
        int first, second, during;
        bool done;
    } cases[] = {{SIGHUP, 0, 0, true},       {SIGHUP, SIGHUP, 0, true},
                 {SIGHUP, 0, SIGHUP, true},  {SIGTERM, 0, SIGTERM, true},
                 {SIGTERM, 0, SIGHUP, true}, {SIGTERM, SIGTERM, 0, true},
                 {SIGTERM, SIGHUP, 0, true}, {SIGHUP, SIGTERM, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.during);
        auto [got, ended] = endChild(c.first, c.second, c.during);
        EXPECT_EQ(got, c.done ? "done" : "");
        EXPECT_EQ(ended, c.first);
    }
}

} // namespace velkor
