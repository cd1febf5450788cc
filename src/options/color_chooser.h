// Choosing the colour of one colour role from a palette of every attribute.
#pragma once

#include <string_view>

#include "ui/colors.h"

namespace velkor {

// Shows the palette of all 256 attributes (the lower half blinking) and a sample of the
// role's colour, and moves through it with the arrow keys, Home (0) and End (255). Enter
// stores the attribute under the cursor in the role's colorTable entry, Esc keeps the
// entry. Ends with drawScreenFrame, so the screen shows the new colours at once.
void chooseColor(ColorRole role, std::string_view roleText);

// The menu "Colors" until Esc: one entry per role, "Files" leading to the menu
// "File Colors", "Default colors" to the default table of the text mode.
void colorsDialogue();

} // namespace velkor
