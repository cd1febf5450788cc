// Restoring the terminal from signal handlers, with nothing but async-signal-safe calls.
#include "platform/terminal/terminal_restore.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace velkor {

namespace {

int terminalFd = -1;
struct termios savedSettings;
bool haveSettings = false;
char restoreBytes[512];
std::size_t restoreLength = 0;
volatile std::sig_atomic_t takenOver = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t restoring = 0;
volatile std::sig_atomic_t soundingFd = -1;
// SIGTERM or SIGHUP noted for the main flow to end on, 0 for none.
volatile std::sig_atomic_t endingSignalNoted = 0;
// Read by the signal handler: lock-free, so safe to read there.
std::atomic<void (*)(int)> endingSignalHandler{nullptr};
static_assert(std::atomic<void (*)(int)>::is_always_lock_free);

// A stack of its own, so that even a stack overflow gets the terminal back.
alignas(16) char alternateStack[64 * 1024];

void writeAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n <= 0)
            return; // a hung-up terminal takes nothing more
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

void endNow(int sig) {
    if (soundingFd >= 0)
        ioctl(soundingFd, KIOCSOUND, 0);
    restoreTerminalNow();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// A hang-up or a request to end, while the program can still do something about it:
// noted for the main flow to act on at its next key or wait. Another one is the same
// request: ending at once would lose the changes the recovery file is there to keep, and
// every wait of the program looks for a noted signal (a closed terminal also hangs up more
// than once, its owner and the kernel both send it).
void endingSignal(int sig) {
    if (!endingSignalHandler) {
        endNow(sig);
        return;
    }
    if (!endingSignalNoted)
        endingSignalNoted = sig;
}

void resizeSignal(int) {
    resized = 1;
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(sig, &action, nullptr);
}

} // namespace

void rememberTerminalState(int fd) {
    terminalFd = fd;
    haveSettings = tcgetattr(fd, &savedSettings) == 0;
}

void setTerminalRestoreSequence(const std::string& bytes) {
    restoreLength = std::min(bytes.size(), sizeof restoreBytes);
    std::memcpy(restoreBytes, bytes.data(), restoreLength);
}

void setTerminalTakenOver(bool value) {
    takenOver = value ? 1 : 0;
}

void restoreTerminalNow() {
    if (!takenOver || restoring)
        return;
    restoring = 1;
    if (terminalFd >= 0) {
        writeAll(terminalFd, restoreBytes, restoreLength);
        if (haveSettings)
            tcsetattr(terminalFd, TCSAFLUSH, &savedSettings);
    }
    takenOver = 0;
    restoring = 0;
}

void setSoundingSpeaker(int fd) {
    soundingFd = fd;
}

void installTerminalSignalHandlers() {
    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    sigaltstack(&stack, nullptr);
    for (int sig : {SIGTERM, SIGHUP})
        install(sig, endingSignal, 0);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        install(sig, endNow, SA_ONSTACK | SA_NODEFER);
    ignoreFileSizeSignal();
    // Restarted system calls: a resize never makes a file read fail.
    install(SIGWINCH, resizeSignal, SA_RESTART);
}

bool takeTerminalResized() {
    if (!resized)
        return false;
    resized = 0;
    return true;
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {
void (*leaveHandler)(const std::string&) = nullptr;
}

void setLeaveHandler(void (*handler)(const std::string& message)) {
    leaveHandler = handler;
}

void leaveProgram(const std::string& message) {
    if (leaveHandler)
        leaveHandler(message);
    restoreTerminalNow();
    std::string line = "velkor: " + message + "\n";
    writeAll(STDERR_FILENO, line.data(), line.size());
    _exit(1);
}

void setEndingSignalHandler(void (*handler)(int sig)) {
    endingSignalHandler = handler;
}

bool endingSignalPending() {
    return endingSignalNoted != 0;
}

void runEndingSignalHandler() {
    static bool running = false;
    int sig = endingSignalNoted;
    void (*handler)(int) = endingSignalHandler;
    if (sig == 0 || !handler || running)
        return; // the handler's own screen output must not run it again
    running = true;
    // What the handler writes is all that is kept: no further signal cuts it short.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    handler(sig);
    endBySignal(sig); // the handler should not return; if it does, the end still comes
}

void endBySignal(int sig) {
    restoreTerminalNow();
    std::signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(sig);
    _exit(128 + sig);
}

} // namespace velkor
