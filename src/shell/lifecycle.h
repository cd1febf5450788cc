// Start-up, the main menu loop, the orderly end and the fatal path.
#pragma once

#include <string>
#include <string_view>

#include "base/fatal_error.h"

namespace velkor {

// The start-up sequence; called once, first.
void startUp();
// The main menu loop; returns when quitting was confirmed.
void runMainMenu();
// Offers to save a changed catalogue that holds volumes.
void exitSequence();
// Restores the screen found at start-up and ends with exit code 0. Never returns.
[[noreturn]] void endProgram();
// Makes a failed allocation end in fatalError("Not enough memory available"), and
// fatalError show its message, offer to save a catalogue that holds volumes, then endProgram.
void installOutOfMemoryHook();
// The print file name offered at start: the catalogue name up to its first "." + ".PRN".
std::string printFileNameFor(std::string_view catalogName);
// The whole program: startUp, runMainMenu, exitSequence, endProgram.
[[noreturn]] void runProgram();

} // namespace velkor
