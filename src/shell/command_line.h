// The command line for scripts: options that run without the full screen.
#pragma once

#include <string>
#include <vector>

namespace velkor {

// True when the arguments ask for a command-line option rather than the full screen: the
// first argument starts with "--" and is not "--" itself (which only ends the options, so
// that an option file may have a name starting with "--").
bool isCommandLine(const std::vector<std::string>& arguments);

// The arguments the full screen reads: the option file name, without a leading "--".
std::vector<std::string> fullScreenArguments(std::vector<std::string> arguments);

// Runs the option the arguments name, writing to standard output and error only; the exit
// code: 0 done, 1 failed, 2 an unknown option or a bad argument.
int runCommandLine(const std::vector<std::string>& arguments);

} // namespace velkor
