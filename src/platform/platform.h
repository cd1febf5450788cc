// The process-wide registry of the platform seams: set once by main, or by a test.
#pragma once

namespace velkor {

class Terminal;
class Sound;
class Clock;
class Environment;
class Drives;

struct Platform {
    Terminal* terminal = nullptr;
    Sound* sound = nullptr;
    Clock* clock = nullptr;
    Environment* environment = nullptr;
    Drives* drives = nullptr;
};

Platform& platform();

// The drive seam that was installed. None is a fault of the caller (a test that installed
// no platform): the process ends with a message naming the missing seam instead of reaching
// the machine's real drives.
Drives& installedDrives();

// Installs the real implementations (ncurses terminal, console speaker, local clock...).
void installRealPlatform(int argc, char** argv);

} // namespace velkor
