// The printer as a pipe into the print command, never waited on without the keys.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/terminal.h"

extern char** environ;

namespace velkor {

namespace {

// Blocks SIGPIPE while a write to the pipe runs, and takes back a SIGPIPE that write
// raised, so that a print command that ends early is an error code, not the end of us.
class SigpipeGuard {
  public:
    SigpipeGuard() {
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
    }
    ~SigpipeGuard() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            timespec none{};
            sigtimedwait(&pipeSignal_, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

  private:
    sigset_t pipeSignal_;
    sigset_t previous_;
    bool wasPending_ = false;
};

void sleepMilliseconds(long ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

// How long a stopped print command is given to end on SIGTERM before SIGKILL, and how
// long a wait for it sleeps before it looks at the keys again.
constexpr long GraceMs = 200;
constexpr int PollMs = 50;

// The command's own copy of the pipe's read end on its input, its output and errors
// discarded so that they cannot write over the screen, the signal state of a freshly
// started program whatever the state here, and a process group of its own, so that
// stopping it also stops what its shell started.
pid_t startCommand(const std::vector<std::string>& words, int readEnd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, readEnd, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Whether the command line's command can be run, so that a command that is not there is
// a printer that cannot be reached, before anything is printed. The shell is asked about
// the first word (it knows its builtins as well as PATH); the word is its argument, never
// part of a command line. A first word with shell syntax in it is left to the shell.
bool commandFound(const std::vector<std::string>& command) {
    if (command.size() < 3)
        return true; // lpr is started directly: its start tells
    const std::string& line = command[2];
    std::size_t start = line.find_first_not_of(" \t");
    std::string word = line.substr(start, line.find_first_of(" \t", start) - start);
    if (word.find_first_of("$`'\"\\(){}<>|&;*?[]~=#!") != std::string::npos)
        return true;
    int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (devNull < 0)
        return true;
    pid_t pid =
        startCommand({"/bin/sh", "-c", "command -v \"$1\" >/dev/null 2>&1", "sh", word}, devNull);
    ::close(devNull);
    int status = 0;
    if (pid < 0)
        return false;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return true;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PipePrinter : public Printer {
  public:
    bool open(StopPrintingQuestion askStop) override {
        close();
        std::string text;
        if (Environment* env = platform().environment)
            text = env->variable("VELKOR_PRINTER");
        std::vector<std::string> command = printCommand(text);
        int ends[2];
        if (!commandFound(command) || pipe2(ends, O_CLOEXEC) != 0)
            return false;
        pid_ = startCommand(command, ends[0]);
        ::close(ends[0]);
        if (pid_ < 0) {
            ::close(ends[1]);
            return false;
        }
        // Never blocked in a write: a full pipe is waited on with the keys (waitForRoom).
        ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
        fd_ = ends[1];
        askStop_ = askStop;
        failed_ = false;
        exited_ = false;
        return true;
    }

    bool write(std::string_view bytes) override {
        if (fd_ < 0 || failed_)
            return false;
        SigpipeGuard guard;
        while (!bytes.empty()) {
            ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN && waitForRoom())
                continue;
            failed_ = true;
            return false;
        }
        return true;
    }

    bool close() override {
        if (pid_ < 0)
            return false;
        bool delivered = !failed_ && drained();
        ::close(fd_);
        fd_ = -1;
        if (!exited_ && delivered)
            delivered = waitForExit();
        else if (!exited_)
            waitBriefly();
        pid_ = -1;
        return delivered && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
    }

    void abandon() override {
        if (pid_ < 0)
            return;
        ::close(fd_);
        fd_ = -1;
        stopCommand();
        pid_ = -1;
    }

  private:
    bool reaped(int flags) {
        for (;;) {
            pid_t r = waitpid(pid_, &status_, flags);
            if (r == pid_) {
                exited_ = true;
                return true;
            }
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0) {
                // Reaped elsewhere: nothing is left to wait for, and its code is unknown.
                exited_ = true;
                status_ = 1;
                return true;
            }
            return false;
        }
    }

    // One wait of at most ms for the pipe to take bytes (when forWrite) and for a key.
    // False when the user stopped printing: the command is ended then. A noted ending
    // signal ends the program inside keyWaiting, where the terminal acts on it.
    bool waitOnce(bool forWrite, int ms = PollMs) {
        Terminal* terminal = platform().terminal;
        int keys = terminal && askStop_ ? terminal->inputDescriptor() : -1;
        if (keys >= 0 && terminal->keyWaiting() && askStop_()) {
            stopCommand();
            return false;
        }
        struct pollfd waits[2] = {{forWrite ? fd_ : -1, POLLOUT, 0}, {keys, POLLIN, 0}};
        ::poll(waits, 2, ms);
        return true;
    }

    // Waits until the full pipe has room again; false when printing was stopped.
    bool waitForRoom() {
        if (reaped(WNOHANG))
            return false; // the write that follows would only meet a closed pipe
        return waitOnce(true);
    }

    // Waits until the command has read every byte in the pipe; false when it ends first or
    // printing is stopped. Text still in the pipe when the command is gone never reached
    // the printer, and a write into a pipe buffer with room says nothing about that.
    bool drained() {
        // Short waits first: a command that reads at once is not kept waiting for.
        for (int ms = 1;; ms = std::min(ms * 2, PollMs)) {
            int waiting = 0;
            if (ioctl(fd_, FIONREAD, &waiting) != 0 || waiting == 0)
                return true;
            if (reaped(WNOHANG) || !waitOnce(false, ms))
                return false;
        }
    }

    // Waits for the command to end after its input was closed; false when printing was
    // stopped first.
    bool waitForExit() {
        for (int ms = 1; !reaped(WNOHANG); ms = std::min(ms * 2, PollMs))
            if (!waitOnce(false, ms))
                return false;
        return true;
    }

    // After a write error the command no longer reads; one that goes on regardless is
    // ended rather than waited for.
    void waitBriefly() {
        for (int i = 0; i < 50; ++i) {
            if (reaped(WNOHANG))
                return;
            sleepMilliseconds(20);
        }
        stopCommand();
    }

    // Ends the command and everything it started: SIGTERM, then SIGKILL after a grace.
    void stopCommand() {
        failed_ = true;
        if (exited_)
            return;
        kill(-pid_, SIGTERM);
        for (long waited = 0; waited < GraceMs; waited += 10) {
            if (reaped(WNOHANG))
                return;
            sleepMilliseconds(10);
        }
        kill(-pid_, SIGKILL);
        reaped(0);
    }

    int fd_ = -1;
    pid_t pid_ = -1;
    int status_ = 0;
    bool failed_ = false;
    bool exited_ = false;
    StopPrintingQuestion askStop_ = nullptr;
};

} // namespace

Printer& pipePrinter() {
    static PipePrinter printer;
    return printer;
}

std::vector<std::string> printCommand(std::string_view text) {
    if (text.find_first_not_of(" \t") == std::string_view::npos)
        return {"lpr"};
    return {"/bin/sh", "-c", std::string(text)};
}

} // namespace velkor
