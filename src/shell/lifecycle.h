// Start-up, the main menu loop, the orderly end and the fatal path.
#pragma once

#include <string>
#include <string_view>

#include "base/fatal_error.h"

namespace velkor {

// The start-up sequence; called once, first. Besides the steps of the program's start it
// makes SIGTERM and SIGHUP end through the recovery file (writeRecoveryFile) when the
// catalogue holds unsaved changes, removes temporary files that killed saves left, and
// names a recovery file newer than the catalogue file.
void startUp();
// The main menu loop; returns when quitting was confirmed.
void runMainMenu();
// Offers to save a changed catalogue that holds volumes. True when the program may end:
// nothing to save, the offer declined, or the catalogue saved; false when the save was
// given up (Esc at its file name) or failed, so that the main menu comes back.
bool exitSequence();
// Restores the screen found at start-up and ends with exit code 0. Never returns.
[[noreturn]] void endProgram();
// The same end with exit code code, writing "velkor: " + message to standard error once the
// terminal is given back (nothing when message is empty): the end of the fatal path, whose
// message would otherwise go with the screen.
[[noreturn]] void endProgramWith(int code, std::string_view message);
// Makes a failed allocation end in fatalError("Not enough memory available"), and
// fatalError show its message, offer to save a catalogue that holds volumes (under the
// recovery name of the catalogue file, which the user may change) or else wait for a key,
// then end with exit code 1 and the message on standard error.
void installOutOfMemoryHook();
// The print file name offered at start: the catalogue name up to its first "." + ".PRN".
std::string printFileNameFor(std::string_view catalogName);
// The whole program: startUp, runMainMenu until exitSequence lets it end, endProgram.
[[noreturn]] void runProgram();

} // namespace velkor
