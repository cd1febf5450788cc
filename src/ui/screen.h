// The screen model: an 80-column cell buffer with a current window, cursor and attribute.
// Owned by ui; everything the program shows is written here, and the terminal backend only
// shows this buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace velkor {

inline constexpr int ScreenColumns = 80;

struct ScreenWindow {
    int left = 1, top = 1, right = 80, bottom = 25; // absolute, 1-based, inclusive
};

struct ScreenState {
    int rows = 25;
    // The rows the screen was set to (the options' screen lines): a terminal too short for
    // them may take fewer for a while, and gives them back when it grows again.
    int chosenRows = 25;
    std::vector<Cell> cells = std::vector<Cell>(80 * 25);
    ScreenWindow window;
    int cursorX = 1; // relative to the window
    int cursorY = 1;
    std::uint8_t attribute = 0x07;
    bool cursorVisible = false;
    int textMode = 3;
    // The screen found at start-up, restored at every end.
    int startTextMode = 3;
    std::uint8_t startAttribute = 0x07;
    int startCursorShape = 0x0607;
    bool dirty = true;
};

extern ScreenState screen;

// A blank screen of the given rows, working as if nothing had been drawn.
void resetScreen(int rows = 25);
// Sets the number of rows, clearing the buffer.
void setScreenRows(int rows);

void setWindow(int left, int top, int right, int bottom);
void setWorkingWindow(); // screen rows 2 to screenLines - 1
void gotoXY(int x, int y);
int whereX();
int whereY();
void setAttribute(std::uint8_t attribute);
std::uint8_t textAttribute();
// Writes at the cursor; past the right edge of the window it goes on with the next row,
// past the bottom the window scrolls up. CR returns to column 1, LF goes down a row.
void writeText(std::string_view text);
void writeChar(char c);
// Writes a long name (UTF-8, any bytes) at the cursor in at most width columns of the row,
// never past the window's right edge and never wrapping: a character CP437 holds as itself,
// any other as "?" that a terminal showing Unicode shows as the character (a wide one in two
// cells), a byte that is no UTF-8 as "?", a control character as a blank. Returns the
// columns written.
int writeLongNameText(std::string_view utf8, int width);
// The columns writeLongNameText takes for the whole text.
int longNameColumns(std::string_view utf8);

// Writes the same character n times.
void writeRepeated(char c, int n);
// Fills the current window with blanks in the current attribute; cursor to its corner.
void clearCurrentWindow();
// From the cursor to the right edge of the window.
void clearToEndOfRow();

// Reading the buffer (absolute positions, 1-based): for tests and the print of a screen.
std::string screenRowText(int row);
std::uint8_t screenAttrAt(int column, int row);
char screenCharAt(int column, int row);
// The cursor in absolute coordinates.
int cursorColumn();
int cursorRow();

// Makes the screen rows high (fewer than now), keeping what it shows: the rows above the
// new last row stay, the old last row (bottom border and status) becomes the new last row.
// The window and cursor are kept inside the new screen.
void shrinkScreenRows(int rows);

// Makes the screen rows high (more than now, at most chosenRows): the rows above the old
// last row stay, the old last row becomes the new last row and the rows between are blank.
void growScreenRows(int rows);

// Shows the buffer on the terminal: at once when forced (before a key is read), else at
// most about 30 times a second. When the terminal reports rows to work with (see
// Terminal::acceptedRows: those the user chose on a terminal too short for the screen, or
// those of a terminal that grew again after), the screen takes them first, never more
// than chosenRows, and options.screenLines and shell.middleRow follow.
void flushScreen(bool force);

} // namespace velkor
