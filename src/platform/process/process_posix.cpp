// The real process seam: posix_spawn without a shell, and plain output on standard output.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/files/whole_file.h"
#include "platform/process.h"

extern char** environ;

namespace velkor {

namespace {

// While another program has the terminal, or this one waits in cooked mode, the keys that
// interrupt belong to whatever is shown: this program must not end with its catalogue.
class InterruptsIgnored {
  public:
    InterruptsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &oldInt_);
        sigaction(SIGQUIT, &ignore, &oldQuit_);
    }
    ~InterruptsIgnored() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGQUIT, &oldQuit_, nullptr);
    }
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

  private:
    struct sigaction oldInt_ {};
    struct sigaction oldQuit_ {};
};

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

int startError(int error) {
    return error == ENOMEM || error == E2BIG ? ProcessNoMemory : ProcessNotFound;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return ProcessNotFound;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

class PosixProcess : public Process {
  public:
    int run(const std::vector<std::string>& argv) override { return spawnAndWait(argv); }

    void typeFile(const std::string& hostPath) override {
        // Ctrl+C while a long file scrolls by must not end the program and its catalogue.
        InterruptsIgnored quiet;
        // A catalogued file that is a FIFO now is refused rather than waited on.
        int fd = hostPath.empty() ? -1 : openFileForReading(hostPath);
        if (fd < 0) {
            writeAll(STDOUT_FILENO, "File not found\n");
            return;
        }
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            writeAll(STDOUT_FILENO,
                     typedText(std::string_view(buffer, static_cast<std::size_t>(n))));
        }
        ::close(fd);
    }

    void waitForEnter() override {
        InterruptsIgnored quiet;
        writeAll(STDOUT_FILENO, "\nPress [ENTER] to continue");
        for (;;) {
            char c = 0;
            ssize_t n = ::read(STDIN_FILENO, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || c == '\n' || c == '\r')
                break;
        }
        writeAll(STDOUT_FILENO, "\n");
    }
};

} // namespace

std::string typedText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if ((b >= 32 && b != 127) || b == '\t' || b == '\n' || b == '\r') {
            out += c;
            continue;
        }
        char32_t u = cp437ToUnicode(b);
        if (u < 0x80) {
            out += u < 32 ? '?' : static_cast<char>(u); // never the control itself
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

int spawnAndWait(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty())
        return ProcessNotFound;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    InterruptsIgnored quiet;
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
        return ProcessNoMemory;
    // The program starts with the signals as a shell would give them, not as this one
    // has them while it waits.
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU})
        sigaddset(&defaults, sig);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (error != 0)
        return startError(error);
    return waitFor(pid);
}

Process& posixProcess() {
    static PosixProcess process;
    return process;
}

} // namespace velkor
