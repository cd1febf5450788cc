// The process-wide registry of the platform seams: set once by main, or by a test.
#pragma once

namespace velkor {

class Terminal;
class Sound;
class Clock;
class Environment;
class Drives;
class Printer;

struct Platform {
    Terminal* terminal = nullptr;
    Sound* sound = nullptr;
    Clock* clock = nullptr;
    Environment* environment = nullptr;
    Drives* drives = nullptr;
    Printer* printer = nullptr;
};

Platform& platform();

// Installs the real implementations (ncurses terminal, console speaker, local clock...).
void installRealPlatform(int argc, char** argv);

} // namespace velkor
