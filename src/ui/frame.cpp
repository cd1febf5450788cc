// Borders, the working window, the status line, centred messages and warnings.
#include "ui/frame.h"

#include <string>

#include "base/options.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/screen.h"
#include "ui/sound.h"

namespace velkor {

// Keeps the fixed layout in the shared screen record and writes messages into it. applyTextMode
// sets the number of rows, which drawScreenFrame and the status routines read to find the bottom
// border, so it has to come before them. Routines that move to the border go back to the working
// window before they return, because showCentered and its callers count rows in the current
// window.
void rememberScreen() {
    Terminal* t = platform().terminal;
    // With no terminal the start-up mode is taken as colour.
    bool colour = !t || t->terminalColors() >= 8;
    screen.startTextMode = colour ? 3 : 7;
    screen.startAttribute = 0x07;
    screen.startCursorShape = 0x0607;
}

void applyTextMode() {
    // Just the low byte reaches the screen, while selectDefaultColors compares the whole value:
    // 259 gives mode 3 here but the third colour table there.
    screen.textMode = options.textMode & 0xFF;
    setScreenRows(options.screenLines);
    screen.attribute = 0x07;
}

void drawScreenFrame() {
    int lines = screen.rows;
    setAttribute(color(Border));
    setWindow(1, 1, ScreenColumns, lines);
    gotoXY(1, 1);
    writeChar(' ');
    writeRepeated(DoubleHorizontal, 78);
    writeChar(' ');
    gotoXY(22, 1);
    writeText(NameAndVersion);
    setWindow(1, lines, ScreenColumns, lines);
    clearCurrentWindow();
    gotoXY(2, 1);
    writeRepeated(DoubleHorizontal, 78);
    setAttribute(color(NormalText));
    setWorkingWindow();
    clearCurrentWindow();
    hideCursor();
}

void clearStatusLine() {
    setAttribute(color(Border));
    // Starting at column 2, the 78 characters end at column 79 and leave the row's last cell
    // unwritten.
    setWindow(2, screen.rows, ScreenColumns, screen.rows);
    writeRepeated(DoubleHorizontal, 78);
    setWorkingWindow();
    setAttribute(color(NormalText));
}

void showStatus(std::string_view text) {
    // Read before clearStatusLine, which leaves NormalText as the current attribute.
    std::uint8_t remembered = textAttribute();
    clearStatusLine();
    setAttribute(color(Highlight));
    // A text of 10 starts at 41 - 5 = 36. The window runs to column 46, one cell past the text's
    // end at 45.
    int a = 41 - static_cast<int>(text.size()) / 2;
    setWindow(a, screen.rows, a + static_cast<int>(text.size()), screen.rows);
    writeText(text);
    setWorkingWindow();
    setAttribute(remembered);
}

void showCentered(int row, std::string_view text) {
    gotoXY(1, row);
    clearToEndOfRow();
    int length = static_cast<int>(text.size());
    // A text of 10 starts at column 35; one of 80 or more starts at column 1, where the formula
    // would give 0 or less.
    gotoXY(length < 80 ? 40 - length / 2 : 1, row);
    writeText(text);
}

namespace {

// The progress texts are not drawn where no terminal shows them (the command line).
bool shown() {
    return platform().terminal != nullptr;
}

} // namespace

void showAtMiddle(int offset, std::string_view text) {
    if (!shown())
        return;
    showCentered(shell.middleRow + offset, text);
}

void showScreenMessage(std::string_view text) {
    if (!shown())
        return;
    // Redrawing the frame clears the working window, so earlier messages vanish and NormalText is
    // current for the text.
    drawScreenFrame();
    showCentered(shell.middleRow, text);
}

void warn(std::string_view text) {
    std::uint8_t remembered = textAttribute();
    setAttribute(color(WarningText));
    showCentered(2, text);
    setAttribute(remembered);
    errorSound();
}

} // namespace velkor
