// Restoring the terminal from signal handlers, with nothing but async-signal-safe calls.
#include "platform/terminal_restore.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace velkor {

namespace {

// Puts the terminal back from ordinary code and from signal handlers alike. A handler receives
// only the signal number, so the descriptor, the saved settings and the bytes to send wait in
// static storage. rememberTerminalState and setTerminalRestoreSequence therefore have to run
// before setTerminalTakenOver(true), which arms restoreTerminalNow. A resize only sets a flag,
// which takeTerminalResized collects later.
int terminalFd = -1;
struct termios savedSettings;
bool haveSettings = false;
char restoreBytes[512];
std::size_t restoreLength = 0;
volatile std::sig_atomic_t takenOver = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t restoring = 0;
volatile std::sig_atomic_t soundingFd = -1;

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

void endingSignal(int sig) {
    if (soundingFd >= 0)
        ioctl(soundingFd, KIOCSOUND, 0);
    restoreTerminalNow();
    // SIGTERM and SIGHUP are blocked while their handler runs, so the raised signal waits and ends
    // the process on return; the crash signals carry SA_NODEFER and take effect inside raise.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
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
    // The buffer is fixed so that the handler needs no allocation; bytes past 512 are dropped.
    restoreLength = std::min(bytes.size(), sizeof restoreBytes);
    std::memcpy(restoreBytes, bytes.data(), restoreLength);
}

void setTerminalTakenOver(bool value) {
    takenOver = value ? 1 : 0;
}

void restoreTerminalNow() {
    // A crash during the restore comes back here through endingSignal, and the flag sends it on to
    // the default action instead of round again.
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
        install(sig, endingSignal, SA_ONSTACK | SA_NODEFER);
    // Restarted system calls: a resize never makes a file read fail.
    install(SIGWINCH, resizeSignal, SA_RESTART);
}

bool takeTerminalResized() {
    if (!resized)
        return false;
    // Two resizes before one call give a single true, as the flag holds no count.
    resized = 0;
    return true;
}

} // namespace velkor
