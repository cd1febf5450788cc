// The cell buffer with windows, cursor, wrapping and scrolling, and its lazy flush.
#include "ui/screen.h"

#include <algorithm>
#include <chrono>

#include "base/options.h"
#include "base/utf8.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace velkor {

// Keeps the whole screen as an array of cells in this shared state and hands it to the terminal
// when a flush allows. Writes go through the current window and attribute, with window-relative
// cursor positions turned into absolute cells. writeText and the clearing functions mark the
// buffer dirty and try a flush, which the refresh limit may put off; writeChar and
// writeLongNameText only mark it. A flush is also where a changed terminal height is taken over,
// so rows, window and middleRow can differ afterwards.
ScreenState screen;

namespace {

std::chrono::steady_clock::time_point lastPresent;

// Rows are stored one after another from 1-based positions: column 1 of row 2 is index 80. There
// is no bounds check here; windowed writes depend on the clamping in setWindow.
Cell& cellAt(int column, int row) {
    return screen.cells[static_cast<std::size_t>((row - 1) * ScreenColumns + (column - 1))];
}

int windowWidth() {
    return screen.window.right - screen.window.left + 1;
}
int windowHeight() {
    return screen.window.bottom - screen.window.top + 1;
}

void scrollWindowUp() {
    const ScreenWindow& w = screen.window;
    // Works from the top down, so each row is copied before it is overwritten; a one-row window
    // skips this and is just blanked.
    for (int row = w.top; row < w.bottom; ++row)
        for (int col = w.left; col <= w.right; ++col)
            cellAt(col, row) = cellAt(col, row + 1);
    for (int col = w.left; col <= w.right; ++col)
        cellAt(col, w.bottom) = Cell{' ', screen.attribute};
}

void newLine() {
    if (screen.cursorY < windowHeight())
        ++screen.cursorY;
    else
        scrollWindowUp();
}

void changed() {
    screen.dirty = true;
    flushScreen(false);
}

} // namespace

void resetScreen(int rows) {
    screen = ScreenState();
    setScreenRows(rows);
}

// Sets chosenRows too, unlike shrinkScreenRows and growScreenRows, which leave it as the limit to
// grow back to.
void setScreenRows(int rows) {
    screen.rows = rows;
    screen.chosenRows = rows;
    screen.cells.assign(static_cast<std::size_t>(rows * ScreenColumns), Cell{' ', 0x07});
    screen.window = ScreenWindow{1, 1, ScreenColumns, rows};
    screen.cursorX = screen.cursorY = 1;
    screen.dirty = true;
}

void setWindow(int left, int top, int right, int bottom) {
    left = std::clamp(left, 1, ScreenColumns);
    // Uses the clamped left as its lower bound, so a window keeps at least one column; the rows
    // work alike. A right edge of 82 becomes 80.
    right = std::clamp(right, left, ScreenColumns);
    top = std::clamp(top, 1, screen.rows);
    bottom = std::clamp(bottom, top, screen.rows);
    screen.window = ScreenWindow{left, top, right, bottom};
    screen.cursorX = screen.cursorY = 1;
}

void setWorkingWindow() {
    setWindow(1, 2, ScreenColumns, screen.rows - 1);
}

void gotoXY(int x, int y) {
    if (x < 1 || y < 1 || x > windowWidth() || y > windowHeight())
        return; // as on the PC: a position outside the window is ignored
    screen.cursorX = x;
    screen.cursorY = y;
    changed();
}

int whereX() {
    return screen.cursorX;
}
int whereY() {
    return screen.cursorY;
}
void setAttribute(std::uint8_t attribute) {
    screen.attribute = attribute;
}
std::uint8_t textAttribute() {
    return screen.attribute;
}

void writeChar(char c) {
    // A lone character (the question's block) must reach the terminal at the next key
    // even when the last refresh came after the text before it.
    screen.dirty = true;
    if (c == '\r') {
        screen.cursorX = 1;
        return;
    }
    if (c == '\n') {
        newLine();
        return;
    }
    // writeLongNameText can leave the cursor one past the right edge; the wrap it did not make
    // happens here.
    if (screen.cursorX > windowWidth()) {
        screen.cursorX = 1;
        newLine();
    }
    cellAt(screen.window.left + screen.cursorX - 1, screen.window.top + screen.cursorY - 1) =
        Cell{static_cast<std::uint8_t>(c), screen.attribute};
    ++screen.cursorX;
    // Wraps as soon as the last column is filled, so a character in the window's bottom right cell
    // scrolls the window at once.
    if (screen.cursorX > windowWidth()) {
        screen.cursorX = 1;
        newLine();
    }
}

namespace {

// The cell that shows a code point of a long name, and the columns it takes.
Cell longNameCell(char32_t cp, int& columns) {
    columns = 1;
    if (cp >= 0xDC80 && cp <= 0xDCFF) // a byte that is no UTF-8
        return Cell{'?', screen.attribute};
    if (cp < 32 || cp == 127)
        return Cell{' ', screen.attribute};
    if (cp < 127)
        return Cell{static_cast<std::uint8_t>(cp), screen.attribute};
    const int c = unicodeToCp437(cp);
    // Only codes from 128 up count as a match; other characters become a '?' that also carries the
    // code point for a terminal able to show it.
    if (c >= 128)
        return Cell{static_cast<std::uint8_t>(c), screen.attribute};
    columns = columnsOf(cp);
    return Cell{'?', screen.attribute, cp};
}

} // namespace

int writeLongNameText(std::string_view utf8, int width) {
    screen.dirty = true;
    // Counts the columns left in the row, including the cursor's own: at column 75 of 80 there are
    // 6.
    width = std::min(width, windowWidth() - screen.cursorX + 1);
    int used = 0;
    for (char32_t cp : codePointsOf(utf8)) {
        int columns = 0;
        const Cell cell = longNameCell(cp, columns);
        // A character of no width gets no cell, and the one before it stays as written.
        if (columns == 0)
            continue;
        // A wide character is not split: with 4 of 5 columns used it ends the text, and 4 is
        // returned.
        if (used + columns > width)
            break;
        const int row = screen.window.top + screen.cursorY - 1;
        cellAt(screen.window.left + screen.cursorX - 1, row) = cell;
        if (columns == 2)
            cellAt(screen.window.left + screen.cursorX, row) =
                Cell{' ', screen.attribute, WideRest};
        screen.cursorX += columns;
        used += columns;
    }
    return used;
}

// Takes its widths from longNameCell, as the writer does, so the two agree.
int longNameColumns(std::string_view utf8) {
    int used = 0;
    for (char32_t cp : codePointsOf(utf8)) {
        int columns = 0;
        longNameCell(cp, columns);
        used += columns;
    }
    return used;
}

void writeText(std::string_view text) {
    for (char c : text)
        writeChar(c);
    changed();
}

void writeRepeated(char c, int n) {
    for (int i = 0; i < n; ++i)
        writeChar(c);
    changed();
}

void clearCurrentWindow() {
    const ScreenWindow& w = screen.window;
    for (int row = w.top; row <= w.bottom; ++row)
        for (int col = w.left; col <= w.right; ++col)
            cellAt(col, row) = Cell{' ', screen.attribute};
    screen.cursorX = screen.cursorY = 1;
    changed();
}

void clearToEndOfRow() {
    int row = screen.window.top + screen.cursorY - 1;
    for (int col = screen.window.left + screen.cursorX - 1; col <= screen.window.right; ++col)
        cellAt(col, row) = Cell{' ', screen.attribute};
    changed();
}

std::string screenRowText(int row) {
    std::string s;
    if (row < 1 || row > screen.rows)
        return s;
    for (int col = 1; col <= ScreenColumns; ++col)
        s += static_cast<char>(cellAt(col, row).ch);
    return s;
}

std::uint8_t screenAttrAt(int column, int row) {
    return cellAt(column, row).attr;
}
char screenCharAt(int column, int row) {
    return static_cast<char>(cellAt(column, row).ch);
}
int cursorColumn() {
    return screen.window.left + screen.cursorX - 1;
}
int cursorRow() {
    return screen.window.top + screen.cursorY - 1;
}

void shrinkScreenRows(int rows) {
    int old = screen.rows;
    if (rows < 1 || rows >= old)
        return;
    std::vector<Cell> cells(static_cast<std::size_t>(rows * ScreenColumns));
    auto copyRow = [&](int from, int to) {
        std::copy_n(screen.cells.begin() + (from - 1) * ScreenColumns, ScreenColumns,
                    cells.begin() + (to - 1) * ScreenColumns);
    };
    for (int row = 1; row < rows; ++row)
        copyRow(row, row);
    copyRow(old, rows); // the bottom border and its status stay in sight
    screen.cells = std::move(cells);
    screen.rows = rows;
    ScreenWindow& w = screen.window;
    // Going from 25 rows to 20, row 25 becomes 20 and rows 20 to 24 are held at 19, so the working
    // window 2 to 24 becomes 2 to 19.
    auto moved = [&](int row) { return row == old ? rows : std::min(row, rows - 1); };
    int top = moved(w.top);
    int bottom = std::max(moved(w.bottom), top);
    w.top = top;
    w.bottom = bottom;
    screen.cursorY = std::clamp(screen.cursorY, 1, bottom - top + 1);
    screen.dirty = true;
}

void growScreenRows(int rows) {
    int old = screen.rows;
    rows = std::min(rows, screen.chosenRows);
    if (rows <= old)
        return;
    // Rows lost in shrinking do not come back: from 20 to 25, rows 1 to 19 stay, row 20 moves to
    // 25, and rows 20 to 24 are blank.
    std::vector<Cell> cells(static_cast<std::size_t>(rows * ScreenColumns), Cell{' ', 0x07});
    std::copy_n(screen.cells.begin(), (old - 1) * ScreenColumns, cells.begin());
    std::copy_n(screen.cells.begin() + (old - 1) * ScreenColumns, ScreenColumns,
                cells.begin() + (rows - 1) * ScreenColumns);
    screen.cells = std::move(cells);
    screen.rows = rows;
    ScreenWindow& w = screen.window;
    // A window that reached the last row, or the row above it, reaches it again.
    auto moved = [&](int row) { return row >= old - 1 ? row + rows - old : row; };
    // The top moves only for a window on the last row alone, such as the status line; one that
    // merely reaches the bottom gets taller.
    w.top = w.top == old ? rows : w.top;
    w.bottom = moved(w.bottom);
    screen.dirty = true;
}

namespace {

// Applies the rows the terminal reports: those the user chose on a terminal too short for
// the screen, or those of a terminal that grew again, up to the rows chosen for the screen.
bool takeAcceptedRows(Terminal& t) {
    int rows = std::min(t.acceptedRows(), screen.chosenRows);
    if (rows <= 0 || rows == screen.rows)
        return false;
    if (rows < screen.rows)
        shrinkScreenRows(rows);
    else
        growScreenRows(rows);
    // Both values follow the new height because menus and messages are placed by middleRow: 20
    // rows give 10.
    options.screenLines = static_cast<std::uint8_t>(rows);
    shell.middleRow = static_cast<std::uint8_t>(rows / 2);
    return true;
}

void present(Terminal& t) {
    ScreenImage image;
    image.rows = screen.rows;
    image.cells = &screen.cells;
    image.cursorVisible = screen.cursorVisible;
    image.cursorColumn = cursorColumn();
    image.cursorRow = cursorRow();
    image.textMode = screen.textMode;
    t.present(image);
    screen.dirty = false;
}

} // namespace

void flushScreen(bool force) {
    Terminal* t = platform().terminal;
    if (!t)
        return;
    // Comes before the dirty test and forces the refresh, since new rows must be shown even if
    // nothing was drawn and the limit has not passed.
    if (takeAcceptedRows(*t))
        force = true;
    if (!screen.dirty)
        return;
    auto now = std::chrono::steady_clock::now();
    // The dirty flag stays set here, so a change made 10 ms after the last refresh waits for a
    // later flush; readKeyRaw forces one.
    if (!force && now - lastPresent < std::chrono::milliseconds(33))
        return;
    lastPresent = now;
    present(*t);
    // Esc on the size notice: the screen takes the terminal's rows and is shown again.
    if (takeAcceptedRows(*t))
        present(*t);
}

} // namespace velkor
