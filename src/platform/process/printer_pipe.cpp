// The printer as a pipe into a print command started without a shell.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/printer.h"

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

// The command's own copy of the pipe's read end on its input, its output and errors
// discarded so that they cannot write over the screen, and the signal state of a freshly
// started program whatever the state here.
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
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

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

class PipePrinter : public Printer {
  public:
    bool open() override {
        close();
        std::string text;
        if (Environment* env = platform().environment)
            text = env->variable("VELKOR_PRINTER");
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return false;
        pid_ = startCommand(printCommandWords(text), ends[0]);
        ::close(ends[0]);
        if (pid_ < 0) {
            ::close(ends[1]);
            return false;
        }
        fd_ = ends[1];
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
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed_ = true;
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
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
            reaped(0);
        else if (!exited_)
            waitBriefly();
        pid_ = -1;
        return delivered && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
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

    // Waits until the command has read every byte in the pipe; false when it ends first.
    // Text still in the pipe when the command is gone never reached the printer, and a
    // write into a pipe buffer with room says nothing about that.
    bool drained() {
        for (long wait = 1;; wait = std::min(wait * 2, 20L)) {
            int waiting = 0;
            if (ioctl(fd_, FIONREAD, &waiting) != 0 || waiting == 0)
                return true;
            if (reaped(WNOHANG))
                return false;
            sleepMilliseconds(wait);
        }
    }

    // After a write error the command no longer reads; one that goes on regardless is
    // ended rather than waited for.
    void waitBriefly() {
        for (int i = 0; i < 50; ++i) {
            if (reaped(WNOHANG))
                return;
            sleepMilliseconds(20);
        }
        kill(pid_, SIGKILL);
        reaped(0);
    }

    int fd_ = -1;
    pid_t pid_ = -1;
    int status_ = 0;
    bool failed_ = false;
    bool exited_ = false;
};

} // namespace

Printer& pipePrinter() {
    static PipePrinter printer;
    return printer;
}

std::vector<std::string> printCommandWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = text.find_first_of(" \t", start);
        if (end == std::string_view::npos)
            end = text.size();
        words.emplace_back(text.substr(start, end - start));
        at = end;
    }
    if (words.empty())
        words.emplace_back("lpr");
    return words;
}

} // namespace velkor
