// The terminal seam: shows the cell screen and delivers key codes.
#pragma once

#include <cstdint>
#include <vector>

namespace velkor {

// The unicode of a cell that is the right half of a wide character in the cell before it.
inline constexpr char32_t WideRest = 0xFFFFFFFF;

// One character cell: a code page 437 character and a PC text attribute. A long name's
// character that CP437 lacks keeps its CP437 substitute in ch and itself in unicode, for a terminal
// that shows Unicode; a wide one takes a second cell, marked WideRest.
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    char32_t unicode = 0;
    friend bool operator==(Cell a, Cell b) {
        return a.ch == b.ch && a.attr == b.attr && a.unicode == b.unicode;
    }
};

// What the backend needs to show one frame: the whole screen and the cursor.
struct ScreenImage {
    int columns = 80;
    int rows = 25;
    const std::vector<Cell>* cells = nullptr; // rows * columns, row-major
    bool cursorVisible = false;
    int cursorColumn = 1; // absolute, 1-based
    int cursorRow = 1;
    int textMode = 3; // 2 greys, 3 colour, 7 monochrome (256 may be added)
};

class Terminal {
  public:
    virtual ~Terminal() = default;
    // Takes over the terminal (full screen, raw keys); end() gives it back as it was.
    virtual void begin() = 0;
    virtual void end() = 0;
    // Shows the image; the backend may compare with what it last sent.
    virtual void present(const ScreenImage& image) = 0;
    // One key code as the program reads it: an extended key gives 0, then its second code.
    virtual int readKey() = 0;
    virtual bool keyWaiting() = 0;
    // The descriptor keys arrive on, for a wait on something else that is to wake up for a
    // key too; -1 when there is none to wait on (keyWaiting still tells).
    virtual int inputDescriptor() { return -1; }
    // Rows and colour depth of the real terminal, for the first-run detection.
    virtual int terminalRows() = 0;
    virtual int terminalColors() = 0;
    // Leaves full-screen mode for another program or plain output, and comes back.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // The rows the user chose to work with on a terminal too short for the screen (Esc on
    // the size notice), once: 0 when there is no such choice to apply. The screen layer
    // then makes the screen that many rows high.
    virtual int acceptedRows() { return 0; }
};

} // namespace velkor
