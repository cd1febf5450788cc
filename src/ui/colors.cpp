// Colour roles looked up in the option's colour table.
#include "ui/colors.h"

#include "base/options.h"

namespace velkor {

std::uint8_t color(ColorRole role) {
    return options.colorTable[role];
}

void selectDefaultColors() {
    if (options.textMode == 3)
        options.colorTable = ColourColors;
    else if (options.textMode == 2 || options.textMode == 7)
        options.colorTable = MonochromeColors;
    else
        options.colorTable = ThirdColors;
}

} // namespace velkor
