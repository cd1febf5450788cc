// How a PC text attribute looks on a terminal: colours and video attributes for the
// text mode (colour, black-and-white greys, monochrome adapter) and the terminal's colours.
#pragma once

#include <cstdint>

namespace velkor {

// Colours are terminal colour numbers (0-7 the ANSI colours, 8-15 their bright forms,
// 16-255 the 256-colour cube and grey ramp); -1 is the terminal's default colour.
struct TerminalStyle {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool invisible = false;
    friend bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

// The style of the attribute byte in the text mode (2, 3 or 7; the 256 flag is ignored)
// on a terminal of the number of colours (0 for none, 8, 16, 256 ...). Bright foregrounds
// are bright colours on terminals of 16 or more colours and bold on 8-colour ones; bit 7
// blinks.
TerminalStyle terminalStyle(std::uint8_t attribute, int textMode, int colors);

// The terminal colour of a PC colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8-15 the bright ones) on a 16-colour terminal.
int terminalColorOf(int pcColor);

} // namespace velkor
