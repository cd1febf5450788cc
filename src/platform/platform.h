// The process-wide registry of the platform seams: set once by main, or by a test.
#pragma once

#include <string>
#include <vector>

namespace velkor {

class Terminal;
class Sound;
class Clock;
class Environment;
class Drives;
class Process;
class Printer;

struct Platform {
    Terminal* terminal = nullptr;
    Sound* sound = nullptr;
    Clock* clock = nullptr;
    Environment* environment = nullptr;
    Drives* drives = nullptr;
    Process* process = nullptr;
    Printer* printer = nullptr;
};

Platform& platform();

// Installs the real implementations (console speaker, local clock, drives...) with the
// program's arguments; the ncurses terminal too, and started, when withTerminal is set.
void installRealPlatform(std::vector<std::string> arguments, bool withTerminal);

} // namespace velkor
