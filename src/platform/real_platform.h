// The real implementations of the platform seams.
#pragma once

class Terminal;
class Sound;

Terminal& ncursesTerminal();
Sound& consoleSound();
