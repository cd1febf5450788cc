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

// SIGTERM and SIGHUP give the terminal back and end the process; SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE and SIGILL give it back and then take their default course (a core
// dump where enabled). SIGWINCH only notes the resize. SIGINT and SIGQUIT are left to
// raw mode, which does not raise them.
void installTerminalSignalHandlers();
// True once after each resize of the terminal (SIGWINCH since the last call).
bool takeTerminalResized();

} // namespace velkor
