// Borders, status line, centred messages, boxes, warnings and sounds.
#include "ui/messages.h"

#include <string>

#include "base/options.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "platform/terminal.h"
#include "ui/colors.h"
#include "ui/screen.h"

namespace velkor {

// Lays out the fixed screen and makes the sounds, by calls on the shared screen buffer and the
// platform's terminal and sound objects. Drawing goes through the current window and attribute,
// which the helpers change: drawBox leaves its interior current, the frame and status functions
// the working window. Output may stay in the buffer until a tone or a key read forces a flush. At
// start-up rememberScreen records mode 3 for a terminal with 8 colours or more, or for none at
// all, and mode 7 otherwise.
void rememberScreen() {
    Terminal* t = platform().terminal;
    bool colour = !t || t->terminalColors() >= 8;
    screen.startTextMode = colour ? 3 : 7;
    screen.startAttribute = 0x07;
    screen.startCursorShape = 0x0607;
}

void applyTextMode() {
    screen.textMode = options.textMode & 0xFF;
    setScreenRows(options.screenLines);
    screen.attribute = 0x07;
}

void drawScreenFrame() {
    int lines = screen.rows;
    setAttribute(color(Border));
    setWindow(1, 1, screenColumns, lines);
    gotoXY(1, 1);
    writeChar(' ');
    writeRepeated(DoubleHorizontal, 78);
    writeChar(' ');
    gotoXY(22, 1);
    writeText(nameAndVersion);
    setWindow(1, lines, screenColumns, lines);
    clearCurrentWindow();
    // Starting in column 2, the 78 characters stop short of the edge; filling all 80 columns of
    // this one-row window would wrap and scroll the border away.
    gotoXY(2, 1);
    writeRepeated(DoubleHorizontal, 78);
    setAttribute(color(NormalText));
    setWorkingWindow();
    clearCurrentWindow();
    hideCursor();
}

void clearStatusLine() {
    setAttribute(color(Border));
    setWindow(2, screen.rows, screenColumns, screen.rows);
    writeRepeated(DoubleHorizontal, 78);
    setWorkingWindow();
    setAttribute(color(NormalText));
}

void showStatus(std::string_view text) {
    std::uint8_t remembered = textAttribute();
    clearStatusLine();
    setAttribute(color(Highlight));
    // The window is one column wider than the text so that the last character does not wrap and
    // scroll it: 25 characters give columns 29 to 54.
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
    // A length of 79 gives 40 - 39 = 1, the first column; text of 80 or more also starts there and
    // wraps into the next row.
    gotoXY(length < 80 ? 40 - length / 2 : 1, row);
    writeText(text);
}

void showAtMiddle(int offset, std::string_view text) {
    showCentered(shell.middleRow + offset, text);
}

void showScreenMessage(std::string_view text) {
    drawScreenFrame();
    showCentered(shell.middleRow, text);
}

void drawBox(int left, int top, int right, int bottom, std::uint8_t interior, std::uint8_t frame,
             std::uint8_t shadow, std::string_view title, std::string_view caption) {
    int w = right - left + 1;
    int h = bottom - top + 1;
    // The shadow goes first, reaching two columns and two rows beyond the interior; the box then
    // covers all but a strip at its right and bottom.
    setAttribute(shadow);
    setWindow(left, top, right + 2, bottom + 2);
    clearCurrentWindow();
    setAttribute(interior);
    setWindow(left - 1, top - 1, right + 1, bottom + 1);
    clearCurrentWindow();
    // One column wider than the frame, so the right-hand corners can be written without wrapping,
    // which on the last row would scroll the box.
    setWindow(left - 1, top - 1, right + 2, bottom + 1);
    setAttribute(frame);
    gotoXY(1, 1);
    writeChar(TopLeft);
    writeRepeated(DoubleHorizontal, w);
    writeChar(TopRight);
    gotoXY((w - static_cast<int>(title.size())) / 2 + 2, 1);
    writeText(title);
    for (int row = 2; row <= h + 1; ++row) {
        gotoXY(1, row);
        writeChar(DoubleVertical);
        gotoXY(w + 2, row);
        writeChar(DoubleVertical);
    }
    gotoXY(1, h + 2);
    writeChar(BottomLeft);
    writeRepeated(DoubleHorizontal, w);
    writeChar(BottomRight);
    gotoXY((w - static_cast<int>(caption.size())) / 2 + 2, h + 2);
    writeText(caption);
    setAttribute(interior);
    setWindow(left, top, right, bottom);
}

void clearWindow() {
    clearCurrentWindow();
    hideCursor();
}

void hideCursor() {
    screen.cursorVisible = false;
    screen.dirty = true;
}

void showCursor() {
    screen.cursorVisible = true;
    screen.dirty = true;
}

void warn(std::string_view text) {
    std::uint8_t remembered = textAttribute();
    setAttribute(color(WarningText));
    showCentered(2, text);
    setAttribute(remembered);
    errorSound();
}

void playTone(int hz, int ms) {
    Sound* s = platform().sound;
    if (!s || ms < 0)
        return;
    flushScreen(true);
    if (hz <= 18)
        s->pause(ms);
    else
        s->tone(hz, ms);
}

void errorSound() {
    Sound* s = platform().sound;
    // Without a speaker the error still gets heard: the terminal bell rings once.
    if (s && !s->canPlayTones() && options.errorFrequency > 18)
        s->bell();
    playTone(options.errorFrequency, options.errorLength);
}

int readKeyRaw() {
    // The wait for a key may be long, so output held back by the refresh limit has to be shown
    // first.
    flushScreen(true);
    return platform().terminal->readKey();
}

int readKeyWithPrompt() {
    playTone(options.promptFrequency, options.promptLength);
    return readKeyRaw();
}

bool printerReady(int) {
    return false;
}

} // namespace velkor
