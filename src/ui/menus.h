// Pop-up menus from constant tables, with the entry each menu last highlighted.
#pragma once

#include <array>
#include <string_view>

#include "base/short_string.h"

namespace velkor {

// Twelve slots: the title, up to ten entries, the end marker "-" + the menu's slot letter.
using MenuDef = std::array<ShortString<20>, 12>;

extern const MenuDef mainMenu;
extern const MenuDef modifyMenuDef;
extern const MenuDef deleteMenuDef;
extern const MenuDef listToMenuDef;
extern const MenuDef findFilesMenuDef;
extern const MenuDef printToMenuDef;
extern const MenuDef optionsMenuDef;
extern const MenuDef colorsMenuDef;
extern const MenuDef fileColorsMenuDef;

// Per slot letter A to I (index = letter code - 64), the entry last highlighted.
extern std::array<int, 10> rememberedEntry;

// Sets every remembered entry to the first entry.
void resetRememberedEntries();

// Draws the menu, runs the selection and returns Esc (27) or the upper-cased first
// character of the chosen entry. The screen frame is redrawn before it returns.
char runMenu(const MenuDef& menu);

} // namespace velkor
