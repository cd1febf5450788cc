// The menu engine and the nine menus of the program.
#include "ui/menus.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// Builds the menus as constant tables and runs the one loop that draws a table in a box and turns
// keys into a choice. A table holds its title in slot 0, its entries from slot 1, then an end
// marker whose letter selects the place in rememberedEntry; ten entries put the marker in slot 11,
// the last. runMenu counts entries up to the marker, starts the bar where that menu was left and
// stores the position again at the end. It answers with a first character, not an index, so
// rewording an entry can change the result.
MenuDef makeMenu(std::string_view title, std::initializer_list<std::string_view> entries,
                 char slot) {
    MenuDef m;
    m[0] = title;
    std::size_t i = 1;
    for (std::string_view e : entries)
        m[i++] = e;
    m[i] = std::string("-") + slot;
    return m;
}

// An empty slot or the array's end also stops the count, and an entry beginning with '-' would end
// the menu early.
int entryCount(const MenuDef& menu) {
    int n = 0;
    while (n + 1 < static_cast<int>(menu.size()) && !menu[n + 1].empty() && menu[n + 1][0] != '-')
        ++n;
    return n;
}

char slotLetter(const MenuDef& menu, int n) {
    return menu[n + 1].size() > 1 ? menu[n + 1][1] : 'A';
}

} // namespace

const MenuDef mainMenu = makeMenu("Main menu",
                                  {"Update entries", "Modify entries", "Delete entries",
                                   "Add descriptions", "List/Print catalog", "Find files",
                                   "Options", "Read a catalog", "Save this catalog", "Information"},
                                  'A');
const MenuDef modifyMenuDef = makeMenu("Modify", {"Volume", "Subdirectory", "File"}, 'B');
const MenuDef deleteMenuDef = makeMenu("Delete", {"Volume", "Subdirectory", "File"}, 'C');
const MenuDef listToMenuDef = makeMenu("List to", {"Screen", "File", "Printer"}, 'D');
const MenuDef findFilesMenuDef = makeMenu(
    "Find Files", {"Name", "Keyword", "Description", "Size", "Time", "Multiple copies"}, 'E');
const MenuDef printToMenuDef = makeMenu("Print to", {"File", "Printer"}, 'F');
const MenuDef optionsMenuDef =
    makeMenu("Options",
             {"VGA/EGA/CGA etc.", "Colors", "Sounds", "Hidden files/dirs", "LBR/ARC/ZIP files",
              "Omit Display", "File names", "Printer format"},
             'G');
const MenuDef colorsMenuDef =
    makeMenu("Colors",
             {"Normal Text", "Warnings", "Errors", "Menu Text", "Selection bar", "Borders",
              "Highlights", "Files", "Default colors"},
             'H');
const MenuDef fileColorsMenuDef =
    makeMenu("File Colors", {"Unchanged", "Added", "Deleted", "Modified"}, 'I');

std::array<int, 10> rememberedEntry = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

void resetRememberedEntries() {
    rememberedEntry.fill(1);
}

char runMenu(const MenuDef& menu) {
    drawScreenFrame();
    // Has to follow the frame, which redraws the bottom border, and precede drawBox, because
    // showStatus leaves the working window current.
    showStatus("Use up and down keys and [ENTER] or select by the first character");
    int n = entryCount(menu);
    // The floor of 11 plus the 2 added below gives 13 columns, just enough for the caption;
    // Modify, whose longest text is Subdirectory, gets 12 + 2 = 14.
    int w = static_cast<int>(std::max<std::size_t>(11, menu[0].size()));
    for (int i = 1; i <= n; ++i)
        w = std::max(w, static_cast<int>(menu[i].size()));
    w += 2;
    // On a screen cut down to a short terminal the box would begin above the top row and
    // lose its frame; it starts on row 2 at the highest (never reached on 25 rows or more).
    int top = std::max(2, shell.middleRow - n / 2 - 1);
    int left = 40 - w / 2;
    int right = left + w - 1;
    // Leaves a blank row above and below the entries: 3 entries with top 10 span rows 10 to 14.
    // The lower one takes the cursor when the last entry fills its row, so the box does not
    // scroll.
    int bottom = top + n + 1;
    std::uint8_t shadow =
        static_cast<std::uint8_t>(std::abs(static_cast<int>(color(NormalText)) - 128));
    drawBox(left, top, right, bottom, color(MenuText), color(Border), shadow, menu[0].view(),
            "[ESC] to quit");
    auto drawEntry = [&](int i, std::uint8_t attr, int column, int width) {
        setAttribute(attr);
        gotoXY(column, i + 1);
        std::string text = menu[i].str();
        // The bar starts at column 2 without this blank, so both forms put the text in the same
        // column.
        if (column == 1)
            text = " " + text;
        text.resize(static_cast<std::size_t>(width), ' ');
        writeText(text);
    };
    for (int i = 1; i <= n; ++i)
        drawEntry(i, color(MenuText), 1, w);
    char slot = slotLetter(menu, n);
    int slotIndex = std::clamp(slot - 64, 1, 9);
    int current =
        std::clamp(rememberedEntry[static_cast<std::size_t>(slotIndex)], 1, std::max(n, 1));
    char result = 0;
    bool done = false;
    while (!done) {
        drawEntry(current, color(MenuSelected), 2, w - 2);
        int key = std::toupper(readKeyWithPrompt());
        if (key == KeyEsc) {
            result = static_cast<char>(KeyEsc);
            done = true;
        } else if (key == KeyEnter) {
            result = menu[static_cast<std::size_t>(current)][0];
            done = true;
        } else if (key == 0) {
            int code = readKeyWithPrompt();
            // Puts the old entry back in the menu colour before current moves; otherwise two bars
            // would stay visible.
            drawEntry(current, color(MenuText), 1, w);
            if (code == KeyUp)
                current = current > 1 ? current - 1 : n;
            else if (code == KeyDown)
                current = current < n ? current + 1 : 1;
            else if (code == KeyHome)
                current = 1;
            else if (code == KeyEnd)
                current = n;
        } else {
            // There is no early exit: if two entries shared a first character, the last would win,
            // so first characters must differ within a menu.
            for (int i = 1; i <= n; ++i) {
                if (std::toupper(
                        static_cast<unsigned char>(menu[static_cast<std::size_t>(i)][0])) == key) {
                    current = i;
                    done = true;
                    result = static_cast<char>(key);
                }
            }
        }
    }
    drawScreenFrame();
    rememberedEntry[static_cast<std::size_t>(slotIndex)] = current;
    return result;
}

} // namespace velkor
