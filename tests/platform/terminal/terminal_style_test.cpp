// Attribute bytes as the terminal shows them, by text mode and colour depth.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "platform/terminal/terminal_style.h"

namespace velkor {

namespace {

std::string show(const TerminalStyle& s) {
    std::ostringstream o;
    o << "fg " << s.fg << " bg " << s.bg << (s.bold ? " bold" : "") << (s.blink ? " blink" : "")
      << (s.reverse ? " reverse" : "") << (s.underline ? " underline" : "")
      << (s.invisible ? " invisible" : "");
    return o.str();
}

TerminalStyle style(int fg, int bg, bool bold = false, bool blink = false, bool reverse = false,
                    bool underline = false, bool invisible = false) {
    return TerminalStyle{fg, bg, bold, blink, reverse, underline, invisible};
}

struct Case {
    int attribute;
    int textMode;
    int colors;
    TerminalStyle expected;
};

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(show(terminalStyle(static_cast<std::uint8_t>(c.attribute), c.textMode, c.colors)),
                  show(c.expected))
            << "attribute " << std::hex << std::setw(2) << std::setfill('0') << c.attribute
            << "h, mode " << std::dec << c.textMode << ", " << c.colors << " colours";
    }
}

} // namespace

TEST(TerminalStyle, ColourTextOnSixteenAndMoreColours) {
    check({
        {0x07, 3, 256, style(7, 0)},                 // light grey on black
        {0x0F, 3, 256, style(15, 0)},                // bright white: a bright colour, not bold
        {0x1E, 3, 256, style(11, 4)},                // yellow on blue (PC blue 1 is ANSI blue 4)
        {0x71, 3, 16, style(4, 7)},                  // blue on light grey
        {0x4F, 3, 16, style(15, 1)},                 // bright white on red
        {0x38, 3, 16, style(8, 6)},                  // dark grey on cyan
        {0xCF, 3, 256, style(15, 1, false, true)},   // bit 7 blinks
        {0x8F, 259, 256, style(15, 0, false, true)}, // the 43/50-row flag changes nothing
        {0x2E, 3, 256, style(11, 2)},
        {0x56, 3, 256, style(3, 5)}, // brown on magenta
    });
}

TEST(TerminalStyle, ColourTextOnEightColoursUsesBold) {
    check({
        {0x0F, 3, 8, style(7, 0, true)},
        {0x1E, 3, 8, style(3, 4, true)},
        {0x71, 3, 8, style(4, 7)},
        {0x9E, 3, 8, style(3, 4, true, true)},
    });
}

TEST(TerminalStyle, NoColoursAtAll) {
    check({
        {0x07, 3, 0, style(-1, -1)},
        {0x70, 3, 0, style(-1, -1, false, false, true)},
        {0x0F, 3, 0, style(-1, -1, true)},
        {0x00, 3, 0, style(-1, -1, false, false, false, false, true)},
    });
}

TEST(TerminalStyle, MonochromeAdapter) {
    check({
        {0x07, 7, 256, style(7, 0)},                                   // normal
        {0x0F, 7, 256, style(15, 0)},                                  // bright
        {0x70, 7, 256, style(7, 0, false, false, true)},               // reverse
        {0x01, 7, 256, style(7, 0, false, false, false, true)},        // underline
        {0x09, 7, 256, style(15, 0, false, false, false, true)},       // bright underline
        {0x00, 7, 256, style(0, 0, false, false, false, false, true)}, // invisible
        {0x08, 7, 256, style(0, 0, false, false, false, false, true)},
        {0x80, 7, 256, style(0, 0, false, false, false, false, true)},
        {0x88, 7, 256, style(0, 0, false, false, false, false, true)},
        {0x87, 7, 256, style(7, 0, false, true)}, // blinking normal
        {0x1E, 7, 256, style(15, 0)},             // colours are just text
        {0x0F, 7, 8, style(7, 0, true)},          // bold where no bright
        {0x70, 263, 16, style(7, 0, false, false, true)},
    });
}

TEST(TerminalStyle, BlackAndWhiteAsGreys) {
    auto grey = [](std::uint8_t a, int colors) { return terminalStyle(a, 2, colors); };
    // No colour survives: every foreground and background is a grey.
    for (int a = 0; a < 256; ++a) {
        TerminalStyle s = grey(static_cast<std::uint8_t>(a), 256);
        EXPECT_TRUE(s.fg == 16 || s.fg == 231 || s.fg >= 232) << a;
        EXPECT_TRUE(s.bg == 16 || s.bg == 231 || s.bg >= 232) << a;
        // Distinct colours stay distinct, so no text vanishes.
        if ((a & 0x0F) != ((a >> 4) & 0x07)) {
            EXPECT_NE(s.fg, s.bg) << "attribute " << a;
        }
        TerminalStyle s16 = grey(static_cast<std::uint8_t>(a), 16);
        EXPECT_TRUE(s16.fg == 0 || s16.fg == 7 || s16.fg == 8 || s16.fg == 15) << a;
        if ((a & 0x0F) != ((a >> 4) & 0x07)) {
            EXPECT_NE(s16.fg, s16.bg) << "attribute " << a;
        }
    }
    check({
        {0x07, 2, 16, style(7, 0)},
        {0x0F, 2, 16, style(15, 0)},
        {0x70, 2, 16, style(0, 7)},
        {0x8F, 2, 16, style(15, 0, false, true)},
        {0x07, 2, 256, style(247, 16)},
        {0x0F, 2, 256, style(231, 16)},
    });
}

} // namespace velkor
