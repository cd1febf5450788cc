// Giving the terminal back on every end: the orderly one, a fatal signal and a crash.
#pragma once

#include <string>

namespace velkor {

// Records the terminal settings of fd as they are now; call before taking it over.
void rememberTerminalState(int fd);
// The bytes that leave full-screen mode (normal attributes, visible cursor, keypad off,
// the normal screen back), known once curses has read the terminal's description.
void setTerminalRestoreSequence(const std::string& bytes);
// Whether the program holds the terminal now (between taking over and giving back).
void setTerminalTakenOver(bool takenOver);
// Writes the restore sequence and sets the recorded settings back, if the terminal is
// taken over; safe to call from a signal handler.
void restoreTerminalNow();
// The console whose speaker sounds now, or -1: an end during a tone switches it off, as
// the kernel leaves the speaker on after the process is gone.
void setSoundingSpeaker(int fd);

// SIGTERM and SIGHUP give the terminal back and end the process, unless an ending-signal
// handler is set (below): then they are only noted, the first one and any after it.
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL give it back and then take their default
// course (a core dump where enabled). SIGWINCH only notes the resize. SIGXFSZ is ignored
// (ignoreFileSizeSignal). SIGINT and SIGQUIT are left to raw mode, which does not raise
// them.
void installTerminalSignalHandlers();

// A write beyond the file-size limit then fails as a full disk does, instead of ending the
// process.
void ignoreFileSizeSignal();

// The main flow's way to end on SIGTERM or SIGHUP: the signal handler only notes the
// signal, and the terminal runs handler(signal) when it next reads or looks for a key,
// outside the signal handler, where it may allocate and write files. The handler is to
// end the process (endBySignal). Null restores the immediate end.
void setEndingSignalHandler(void (*handler)(int sig));
// Whether a SIGTERM or SIGHUP was noted for the handler.
bool endingSignalPending();
// Runs the handler for a noted signal; nothing when none is noted or no handler is set.
// Does not return once a signal was noted.
void runEndingSignalHandler();
// Gives the terminal back and ends the process by the signal's default action, as if the
// signal had not been caught.
[[noreturn]] void endBySignal(int sig);
// What ends the program when the user leaves where nothing else can be done (the size
// notice): handler(message) is to end the process, with the message on standard error.
// Null: the terminal is given back, the message written, and the process ends with code 1.
void setLeaveHandler(void (*handler)(const std::string& message));
// Ends the program through the leave handler. Never returns.
[[noreturn]] void leaveProgram(const std::string& message);
// True once after each resize of the terminal (SIGWINCH since the last call).
bool takeTerminalResized();

} // namespace velkor
