// The colour chooser: moves and their limits, what Enter and Esc store, the blinking
// cursor cell, the sample, and the screen redrawn in the new colours.
#include <vector>

#include "base/keys.h"
#include "options/color_chooser.h"
#include "options/options_test.h"
#include "ui/colors.h"

namespace velkor {

namespace {

struct MoveCase {
    const char* what;
    int start;
    std::vector<ScriptKey> keys;
    int stored;
};

// The absolute screen position of a palette cell's digit with middleRow 12.
int digitColumn(int value) {
    return 4 + value * 2 % 32 + 2;
}
int digitRow(int value) {
    return 4 + value / 16;
}

} // namespace

class ColorChooserTest : public OptionsTest {};

TEST_F(ColorChooserTest, MovesStopAtTheEdgesAndEnterStoresTheCell) {
    const MoveCase cases[] = {
        {"Right in the last column", 0x1F, {Ext{KeyRight}, KeyEnter}, 0x1F},
        {"Left in the first column", 0x30, {Ext{KeyLeft}, KeyEnter}, 0x30},
        {"Up in the first row", 0x05, {Ext{KeyUp}, KeyEnter}, 0x05},
        {"Down in the last row", 0xF5, {Ext{KeyDown}, KeyEnter}, 0xF5},
        {"Right, Down", 0x71, {Ext{KeyRight}, Ext{KeyDown}, KeyEnter}, 0x82},
        {"Left, Up", 0x71, {Ext{KeyLeft}, Ext{KeyUp}, KeyEnter}, 0x60},
        {"Down into the lower half blinks", 0x7E, {Ext{KeyDown}, KeyEnter}, 0x8E},
        {"Home", 0x71, {Ext{KeyHome}, KeyEnter}, 0x00},
        {"End", 0x71, {Ext{KeyEnd}, KeyEnter}, 0xFF},
        {"Esc keeps the entry", 0x71, {Ext{KeyDown}, KeyEsc}, 0x71},
        {"other keys move nothing", 0x71, {'x', Ext{KeyF9}, KeyEnter}, 0x71},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        options.colorTable[WarningText] = static_cast<std::uint8_t>(c.start);
        script(c.keys);
        chooseColor(WarningText, "a warning message");
        EXPECT_TRUE(term().keys.empty());
        EXPECT_EQ(options.colorTable[WarningText], c.stored);
        term().keys.clear();
    }
}

TEST_F(ColorChooserTest, PaletteSampleAndBlinkingCell) {
    options.colorTable[NormalText] = 0x71;
    script({Ext{KeyDown}, KeyEnter});
    std::vector<std::uint8_t> cursorAttr;
    std::vector<std::string> sample;
    term().beforeKey = [&](int n) {
        if (n == 0) {
            cursorAttr.push_back(screenAttrAt(digitColumn(0x71), digitRow(0x71)));
            sample.push_back(screenText(12, 41, 78));
            // Every cell shows its colour without the blink bit, rows 9 to 16 repeating 1 to 8.
            EXPECT_EQ(screenCharAt(digitColumn(0x00), digitRow(0x00)), '0');
            EXPECT_EQ(screenAttrAt(digitColumn(0x4A), digitRow(0x4A)), 0x4A);
            EXPECT_EQ(screenAttrAt(digitColumn(0xCA), digitRow(0xCA)), 0x4A);
            EXPECT_EQ(screenAttrAt(digitColumn(0xFF), digitRow(0xFF)), 0x7F);
            EXPECT_EQ(screenAttrAt(digitColumn(0xFF) - 1, digitRow(0xFF)), 0x7F);
        }
        if (n == 2) {
            cursorAttr.push_back(screenAttrAt(digitColumn(0x71), digitRow(0x71)));
            cursorAttr.push_back(screenAttrAt(digitColumn(0x81), digitRow(0x81)));
            sample.push_back(screenText(12, 41, 78));
        }
    };
    chooseColor(NormalText, "normal text");
    ASSERT_EQ(cursorAttr.size(), 3u);
    EXPECT_EQ(cursorAttr[0], 0xF1); // the cell under the cursor blinks
    EXPECT_EQ(cursorAttr[1], 0x71); // and is put back when the cursor moves on
    EXPECT_EQ(cursorAttr[2], 0x81);
    // The sample: window columns 41 to 78, text from its column 16 - 11 div 2.
    EXPECT_EQ(sample[0], std::string(10, ' ') + "This is normal text" + std::string(9, ' '));
    EXPECT_EQ(options.colorTable[NormalText], 0x81);
}

TEST_F(ColorChooserTest, SampleIsInTheColourUnderTheCursor) {
    options.colorTable[Border] = 0x17;
    script({Ext{KeyRight}, KeyEsc});
    std::vector<std::uint8_t> attrs;
    term().beforeKey = [&](int n) {
        if (n == 0 || n == 2)
            attrs.push_back(screenAttrAt(45, 12));
    };
    chooseColor(Border, "a border");
    EXPECT_EQ(attrs, (std::vector<std::uint8_t>{0x17, 0x18}));
    EXPECT_EQ(options.colorTable[Border], 0x17);
}

TEST_F(ColorChooserTest, ColourMenusRedrawTheScreenInTheNewColours) {
    options.colorTable = ColourColors;
    // Colors > Normal Text: one to the right (0x72), Enter; then Files > Added: Home, Enter.
    script({'N', Ext{KeyRight}, KeyEnter, 'F', 'A', Ext{KeyHome}, KeyEnter, KeyEsc});
    std::vector<std::uint8_t> working;
    term().beforeKey = [&](int n) {
        if (n == 4) // the Colors menu again, after the chooser
            working.push_back(screenAttrAt(1, 20));
    };
    script({KeyEsc});
    colorsDialogue();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(options.colorTable[NormalText], 0x72);
    EXPECT_EQ(options.colorTable[AddedFile], 0x00);
    ASSERT_EQ(working.size(), 1u);
    EXPECT_EQ(working[0], 0x72);
    EXPECT_EQ(screenAttrAt(1, 20), 0x72); // the frame drawn on leaving
}

TEST_F(ColorChooserTest, DefaultColorsTakeTheTableOfTheTextMode) {
    options.textMode = 3;
    options.colorTable = MonochromeColors;
    script({'D', KeyEsc});
    colorsDialogue();
    EXPECT_EQ(options.colorTable, ColourColors);
    EXPECT_EQ(screenAttrAt(1, 20), ColourColors[NormalText]);
}

} // namespace velkor
