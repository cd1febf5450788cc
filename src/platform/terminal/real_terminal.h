// The real implementations of the platform seams.
#pragma once

namespace velkor {

class Terminal;
class Sound;

Terminal& ncursesTerminal();
Sound& consoleSound();

} // namespace velkor
