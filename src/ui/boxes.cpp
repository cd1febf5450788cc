// Framed, shadowed boxes, the current window and the cursor.
#include "ui/boxes.h"

#include "ui/colors.h"
#include "ui/screen.h"

namespace velkor {

// Paints a box in layers, each over the last: the shadow, offset down and to the right, then the
// interior colour one cell beyond each edge, then the double-line frame with title and caption
// centred on its top and bottom rows. The order matters, since a later shadow would cover the
// interior. The caller's attribute and window are not restored: the interior's stay current for
// the text that follows. The cursor routines only record the wanted state in screen and mark it
// dirty.
void drawBox(int left, int top, int right, int bottom, std::uint8_t interior, std::uint8_t frame,
             std::uint8_t shadow, std::string_view title, std::string_view caption) {
    int w = right - left + 1;
    int h = bottom - top + 1;
    setAttribute(shadow);
    setWindow(left, top, right + 2, bottom + 2);
    clearCurrentWindow();
    setAttribute(interior);
    setWindow(left - 1, top - 1, right + 1, bottom + 1);
    clearCurrentWindow();
    // One column wider than the frame, so that the bottom right corner is not written into the
    // window's last cell.
    setWindow(left - 1, top - 1, right + 2, bottom + 1);
    setAttribute(frame);
    gotoXY(1, 1);
    writeChar(TopLeft);
    writeRepeated(DoubleHorizontal, w);
    writeChar(TopRight);
    // With w = 20 and a title of 6 this gives column 9, leaving 7 cells of border on either side.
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

} // namespace velkor
