// The attribute byte as the terminal shows it, by text mode and colour depth.
#include "platform/terminal/terminal_style.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace velkor {

namespace {

// PC colours count blue as 1 and red as 4; ANSI colours the other way round.
constexpr std::array<int, 8> PcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The brightness of each PC colour as a CGA monitor shows it (0 to 1), for the greys.
constexpr std::array<double, 16> Luminance = {0.00, 0.08, 0.39, 0.47, 0.20, 0.28, 0.45, 0.67,
                                              0.33, 0.41, 0.72, 0.80, 0.53, 0.61, 0.93, 1.00};

// A brightness as a grey the terminal has.
int greyOf(double level, int colors) {
    if (colors >= 256) {
        if (level <= 0.0)
            return 16;
        if (level >= 1.0)
            return 231;
        return 232 + static_cast<int>(std::lround(level * 23.0));
    }
    // Four greys: black, dark grey, light grey, white.
    constexpr std::array<int, 4> greys = {0, 8, 7, 15};
    int index = static_cast<int>(std::lround(level * 3.0));
    return greys[static_cast<std::size_t>(index)];
}

TerminalStyle monochromeAdapter(std::uint8_t attribute, int colors) {
    int fg = attribute & 0x07;
    int bg = (attribute >> 4) & 0x07;
    bool bright = attribute & 0x08;
    TerminalStyle s;
    s.blink = attribute & 0x80;
    if (colors > 0) {
        s.fg = bright && colors >= 16 ? 15 : 7;
        s.bg = 0;
    }
    if (fg == 0 && bg == 0) {
        // 00h, 08h, 80h and 88h: the adapter shows nothing at all.
        s.invisible = true;
        s.blink = false;
        if (colors > 0)
            s.fg = 0;
        return s;
    }
    if (fg == 0 && bg == 7) {
        s.reverse = true;
    } else if (fg == 1 && bg == 0) {
        s.underline = true;
    }
    s.bold = bright && colors < 16;
    return s;
}

TerminalStyle greys(std::uint8_t attribute, int colors) {
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x07;
    TerminalStyle s;
    s.blink = attribute & 0x80;
    if (colors < 16) {
        // Only black and white: light backgrounds are shown in reverse.
        bool lightBg = Luminance[static_cast<std::size_t>(bg)] >= 0.4;
        s.reverse = lightBg;
        s.bold = (attribute & 0x08) != 0;
        if (colors > 0) {
            s.fg = 7;
            s.bg = 0;
        }
        s.invisible = fg == bg;
        return s;
    }
    s.fg = greyOf(Luminance[static_cast<std::size_t>(fg)], colors);
    s.bg = greyOf(Luminance[static_cast<std::size_t>(bg)], colors);
    if (s.fg == s.bg && fg != bg) {
        // Two colours of one brightness must not make the text vanish.
        bool darkBg = Luminance[static_cast<std::size_t>(bg)] < 0.5;
        s.fg = greyOf(darkBg ? 1.0 : 0.0, colors);
    }
    return s;
}

TerminalStyle colour(std::uint8_t attribute, int colors) {
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x07;
    TerminalStyle s;
    s.blink = attribute & 0x80;
    if (colors <= 0) {
        // No colours at all: light backgrounds in reverse, bright text in bold.
        s.reverse = bg != 0;
        s.bold = (fg & 8) != 0;
        s.invisible = fg == bg;
        return s;
    }
    s.bg = PcToAnsi[static_cast<std::size_t>(bg)];
    if (colors >= 16) {
        s.fg = terminalColorOf(fg);
    } else {
        s.fg = PcToAnsi[static_cast<std::size_t>(fg & 7)];
        s.bold = (fg & 8) != 0;
    }
    return s;
}

} // namespace

int terminalColorOf(int pcColor) {
    return PcToAnsi[static_cast<std::size_t>(pcColor & 7)] + ((pcColor & 8) ? 8 : 0);
}

TerminalStyle terminalStyle(std::uint8_t attribute, int textMode, int colors) {
    switch (textMode & 0xFF) {
    case 7:
        return monochromeAdapter(attribute, colors);
    case 2:
        return greys(attribute, colors);
    default:
        return colour(attribute, colors);
    }
}

} // namespace velkor
