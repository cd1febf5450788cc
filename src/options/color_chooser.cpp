// The colour palette, the sample of a role's colour and the colour menus.
#include "options/color_chooser.h"

#include <algorithm>
#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// The palette's window on the screen; a screen cut down below 19 rows keeps the top border.
int paletteTop() {
    // For middleRow 13 the window starts at row 5; for 9 the difference would be 1, so row 2 is
    // used instead.
    return std::max(2, shell.middleRow - 8);
}

// Writes 16 rows of 16 cells, each two columns wide, so that cell f of row b stands for attribute
// b * 16 + f. drawCellDigit counts on this layout to find a cell again.
void drawPalette() {
    setWindow(5, paletteTop(), 40, shell.middleRow + 8);
    for (int b = 0; b < 16; ++b) {
        for (int f = 0; f < 16; ++f) {
            // The remainder keeps the blink bit off, so rows 8 to 15 look like rows 0 to 7: value
            // 200 is drawn as 72.
            setAttribute(static_cast<std::uint8_t>((b * 16 + f) % 128));
            writeText(" 0");
        }
        writeText(" \r\n");
    }
}

void drawSample(int current, std::string_view roleText) {
    setAttribute(static_cast<std::uint8_t>(current));
    setWindow(41, shell.middleRow - 1, 78, shell.middleRow + 1);
    clearCurrentWindow();
    // Half the length of the role text is taken off column 16 to keep the line centred: "a border"
    // has 8 characters, so the line starts at column 12.
    gotoXY(16 - static_cast<int>(roleText.size()) / 2, 2);
    writeText("This is " + std::string(roleText));
}

// The digit of cell value in the attribute given.
void drawCellDigit(int value, int attribute) {
    setWindow(5, paletteTop(), 40, shell.middleRow + 8);
    // The digit stands in the second column of its cell. Value 37 gives column 74 % 32 + 2 = 12
    // and row 37 / 16 + 1 = 3.
    gotoXY(value * 2 % 32 + 2, value / 16 + 1);
    setAttribute(static_cast<std::uint8_t>(attribute));
    writeChar('0');
}

// Steps stop at the edges of the 16 by 16 grid instead of wrapping, and other codes change
// nothing, so a value from 0 to 255 stays in that range.
int moved(int current, int code) {
    switch (code) {
    case KeyUp:
        return current >= 16 ? current - 16 : current;
    case KeyDown:
        return current < 240 ? current + 16 : current;
    case KeyLeft:
        return current % 16 != 0 ? current - 1 : current;
    case KeyRight:
        return current % 16 != 15 ? current + 1 : current;
    case KeyHome:
        return 0;
    case KeyEnd:
        return 255;
    default:
        return current;
    }
}

// Each choice runs chooseColor to its end and then shows this menu again; Esc returns to the menu
// of colorsDialogue.
void fileColorsDialogue() {
    for (;;) {
        switch (runMenu(fileColorsMenuDef)) {
        case KeyEsc:
            return;
        case 'U':
            chooseColor(UnchangedFile, "an UNCHANGED file");
            break;
        case 'A':
            chooseColor(AddedFile, "a file that was ADDED");
            break;
        case 'D':
            chooseColor(DeletedFile, "a file that was DELETED");
            break;
        case 'M':
            chooseColor(ModifiedFile, "a file that was MODIFIED");
            break;
        default:
            break;
        }
    }
}

} // namespace

void chooseColor(ColorRole role, std::string_view roleText) {
    drawPalette();
    int current = options.colorTable[role];
    int key = 0;
    do {
        drawSample(current, roleText);
        // Adding 128 sets the blink bit, which marks the cursor's cell. Taking the remainder first
        // keeps the sum within a byte, so 72 and 200 both give 200.
        drawCellDigit(current, current % 128 + 128);
        key = readKeyWithPrompt();
        // The steady digit must be put back before current changes, because afterwards the old
        // cell is no longer known and would go on blinking.
        drawCellDigit(current, current % 128);
        // Zero announces a special key, whose code comes with a second read; the arrows, Home and
        // End arrive this way.
        if (key == 0)
            current = moved(current, readKeyRaw());
        if (key == KeyEnter)
            options.colorTable[role] = static_cast<std::uint8_t>(current);
    } while (key != KeyEnter && key != KeyEsc);
    drawScreenFrame();
}

// The texts handed to chooseColor complete the sample's sentence "This is ...", so they carry
// their own article where one is needed.
void colorsDialogue() {
    for (;;) {
        switch (runMenu(colorsMenuDef)) {
        case KeyEsc:
            return;
        case 'N':
            chooseColor(NormalText, "normal text");
            break;
        case 'W':
            chooseColor(WarningText, "a warning message");
            break;
        case 'E':
            chooseColor(ErrorText, "an ERROR message");
            break;
        case 'M':
            chooseColor(MenuText, "an unselected menu entry");
            break;
        case 'S':
            chooseColor(MenuSelected, "a selected menu entry");
            break;
        case 'B':
            chooseColor(Border, "a border");
            break;
        case 'H':
            chooseColor(Highlight, "a highlighted message");
            break;
        case 'F':
            fileColorsDialogue();
            break;
        case 'D':
            selectDefaultColors();
            break;
        default:
            break;
        }
    }
}

} // namespace velkor
