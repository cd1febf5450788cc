// Geometry and colours of the fixed layout, messages, boxes, warnings and sounds.
#include <chrono>
#include <string>

#include "base/options.h"
#include "support/program_test.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/sound.h"

namespace velkor {

// Draws with the screen routines, then reads back cells, colours, the window and the cursor, or
// the records of tones and terminal refreshes. Each test that draws first calls drawScreenFrame,
// which puts borders on rows 1 and 25 and leaves rows 2 to 24 as the working window. screenRow and
// screenText take screen rows, while windowRow and showCentered take window rows, so window row 2
// is screen row 3. Columns count from 1, but indexes into a returned row from 0. screenCharAt and
// screenAttrAt take the column first, screenText the row.
class MessagesTest : public ProgramTest {};

TEST_F(MessagesTest, FrameDrawsBothBordersAndTheName) {
    drawScreenFrame();
    std::string top = screenRow(1);
    EXPECT_EQ(top[0], ' ');
    EXPECT_EQ(top[79], ' ');
    EXPECT_EQ(top[1], DoubleHorizontal);
    EXPECT_EQ(top.substr(21, NameAndVersion.size()), NameAndVersion);
    EXPECT_LE(NameAndVersion.size(), 37u);
    std::string bottom = screenRow(25);
    EXPECT_EQ(bottom[0], ' ');
    EXPECT_EQ(bottom.substr(1, 78), std::string(78, DoubleHorizontal));
    EXPECT_EQ(screenAttrAt(2, 1), color(Border));
    EXPECT_EQ(screenAttrAt(40, 10), color(NormalText));
    EXPECT_FALSE(screen.cursorVisible);
}

TEST_F(MessagesTest, StatusIsCentredFromColumn41MinusHalfItsLength) {
    drawScreenFrame();
    showStatus("Press [ENTER] to continue");
    // The text has 25 characters, and 41 - 25 / 2 = 29 with the half rounded down, so it ends in
    // column 53.
    EXPECT_EQ(screenText(25, 29, 53), "Press [ENTER] to continue");
    EXPECT_EQ(screenAttrAt(29, 25), color(Highlight));
    EXPECT_EQ(screenCharAt(28, 25), DoubleHorizontal);
    // A shorter message replaces the longer one completely.
    showStatus("Hi");
    EXPECT_EQ(screenText(25, 40, 41), "Hi");
    // Columns 29 and 53 held the first and last characters of the longer message; both must be
    // border again.
    EXPECT_EQ(screenCharAt(29, 25), DoubleHorizontal);
    EXPECT_EQ(screenCharAt(53, 25), DoubleHorizontal);
}

TEST_F(MessagesTest, CentredTextAndTextOf80OrMoreStartingAtColumn1) {
    drawScreenFrame();
    showCentered(5, "abcd");
    EXPECT_EQ(windowRow(5).substr(37, 4), "abcd");
    // For 85 characters 40 - 85 / 2 would give column -2, so such a text starts at column 1
    // instead. The A marks where it begins; 80 characters fit on the row and the last five wrap.
    std::string longText(85, 'x');
    longText[0] = 'A';
    showCentered(7, longText);
    EXPECT_EQ(windowRow(7)[0], 'A');
    EXPECT_EQ(windowRow(8).substr(0, 5), "xxxxx"); // wraps onto the next row
    std::string seventyEight(78, 'y');
    showCentered(10, seventyEight);
    EXPECT_EQ(windowRow(10)[0], 'y'); // column 40 - 39
    showCentered(11, "abc");
    EXPECT_EQ(windowRow(11).substr(38, 3), "abc"); // column 40 - 1
}

TEST_F(MessagesTest, ShowCenteredClearsTheRowFirst) {
    drawScreenFrame();
    // This fills columns 10 to 69, so a z left on either side of the shorter text would show when
    // the whole row is compared.
    showCentered(3, std::string(60, 'z'));
    showCentered(3, "ok");
    // Appended, not added up: GCC 12 at -O1 warns falsely about the sum of three strings.
    EXPECT_EQ(windowRow(3), std::string(38, ' ').append("ok").append(40, ' '));
}

TEST_F(MessagesTest, BoxFrameTitleCaptionAndShadow) {
    drawScreenFrame();
    drawBox(30, 6, 49, 17, 0x1E, 0x17, 0x0F, "Main menu", "[ESC] to quit");
    // Frame one outside the interior; title at (w - len) div 2 + 2 of the frame window.
    EXPECT_EQ(screenCharAt(29, 5), TopLeft);
    EXPECT_EQ(screenCharAt(50, 5), TopRight);
    EXPECT_EQ(screenCharAt(29, 18), BottomLeft);
    EXPECT_EQ(screenCharAt(50, 18), BottomRight);
    EXPECT_EQ(screenCharAt(29, 10), DoubleVertical);
    EXPECT_EQ(screenCharAt(50, 10), DoubleVertical);
    // With w the interior width of 20, the title starts at (20 - 9) div 2 + 2 = 7 in the frame
    // window, which is screen column 35, and the caption at (20 - 13) div 2 + 2 = 5, screen column
    // 33.
    EXPECT_EQ(screenText(5, 29 + 6, 29 + 6 + 8), "Main menu");
    EXPECT_EQ(screenText(18, 29 + 4, 29 + 4 + 12), "[ESC] to quit");
    EXPECT_EQ(screenAttrAt(29, 5), 0x17);
    EXPECT_EQ(screenAttrAt(35, 10), 0x1E);
    // Shadow: one row below and one column right of the frame.
    EXPECT_EQ(screenAttrAt(51, 10), 0x0F);
    EXPECT_EQ(screenAttrAt(40, 19), 0x0F);
    EXPECT_EQ(screenAttrAt(29, 19), color(NormalText));
    // The interior is the current window.
    EXPECT_EQ(screen.window.left, 30);
    EXPECT_EQ(screen.window.bottom, 17);
}

TEST_F(MessagesTest, WarnOnRow2WithTheErrorTone) {
    drawScreenFrame();
    warn("Careful");
    EXPECT_EQ(windowRow(2).substr(36, 7), "Careful");
    EXPECT_EQ(screenAttrAt(37, 3), color(WarningText));
    EXPECT_EQ(textAttribute(), color(NormalText));
    ASSERT_EQ(sound().tones.size(), 1u);
    EXPECT_EQ(sound().tones[0].hz, 500);
    EXPECT_EQ(sound().tones[0].ms, 200);
}

TEST_F(MessagesTest, TonesAtOrBelow18HzAreSilentButWait) {
    // 18 is the highest silent value: it is recorded as 0 Hz but keeps its duration, while 19
    // passes unchanged.
    struct Case {
        int hz, ms;
        int recordedHz;
    } cases[] = {{19, 10, 19}, {18, 10, 0}, {0, 200, 0}, {200, 5, 200}};
    for (const Case& c : cases) {
        sound().tones.clear();
        playTone(c.hz, c.ms);
        ASSERT_EQ(sound().tones.size(), 1u) << c.hz;
        EXPECT_EQ(sound().tones[0].hz, c.recordedHz) << c.hz;
        EXPECT_EQ(sound().tones[0].ms, c.ms) << c.hz;
    }
}

TEST_F(MessagesTest, ErrorSoundWithFrequency0IsSilentButPauses) {
    options.errorFrequency = 0;
    options.errorLength = 200;
    errorSound();
    ASSERT_EQ(sound().tones.size(), 1u);
    EXPECT_EQ(sound().tones[0].hz, 0);
    EXPECT_EQ(sound().tones[0].ms, 200);
}

TEST_F(MessagesTest, WithoutASpeakerTheErrorRingsTheBellOnce) {
    sound().speaker = false;
    errorSound();
    ASSERT_EQ(sound().tones.size(), 2u);
    EXPECT_EQ(sound().tones[0].hz, -1);
}

TEST_F(MessagesTest, DefaultColorTablesChosenByTheWholeTextMode) {
    // 259 is 256 + 3 and 258 is 256 + 2, so a choice by the low byte alone would give them the
    // colour and monochrome tables instead of the third one.
    struct Case {
        int mode;
        ColorTable expected;
    } cases[] = {{3, ColourColors},  {2, MonochromeColors}, {7, MonochromeColors},
                 {259, ThirdColors}, {258, ThirdColors},    {1, ThirdColors}};
    for (const Case& c : cases) {
        options.textMode = static_cast<std::uint16_t>(c.mode);
        selectDefaultColors();
        EXPECT_EQ(options.colorTable, c.expected) << c.mode;
    }
}

TEST_F(MessagesTest, ManyMessagesCauseFewTerminalRefreshes) {
    drawScreenFrame();
    int before = term().presents;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100000; ++i)
        showAtMiddle(0, "Reading \\SOME\\DIRECTORY");
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // Time-limited flushing: never one refresh per message, and no more than about 30 a
    // second however slowly the loop ran (a sanitizer build or a busy machine).
    int refreshes = term().presents - before;
    EXPECT_LT(refreshes, 1000);
    // One refresh for each 30 ms of run time plus two to spare: a loop of 90 ms may cause 5. The
    // fixed limit above would not notice too high a rate in a short run.
    EXPECT_LE(refreshes, took.count() / 30 + 2) << took.count() << " ms";
    flushScreen(true);
    EXPECT_EQ(term().last.rows, 25);
}

TEST_F(MessagesTest, StatusWindowStartsAt41MinusHalfTheLengthAndKeepsTheAttribute) {
    struct Case {
        std::string text;
        int from;
    } cases[] = {{"a", 41},
                 {"abc", 40},
                 {"Press [ENTER] to continue - [ESC] to quit", 21},
                 {"Use up and down keys and [ENTER] or select by the first character", 9}};
    for (const Case& c : cases) {
        drawScreenFrame();
        // Set by hand so that the check below can tell bringing back the caller's attribute from
        // setting the normal one.
        setAttribute(0x4F);
        showStatus(c.text);
        int to = c.from + static_cast<int>(c.text.size()) - 1;
        EXPECT_EQ(screenText(25, c.from, to), c.text);
        EXPECT_EQ(screenAttrAt(c.from, 25), color(Highlight)) << c.text;
        EXPECT_EQ(screenAttrAt(to, 25), color(Highlight)) << c.text;
        EXPECT_EQ(screenCharAt(c.from - 1, 25), DoubleHorizontal) << c.text;
        EXPECT_EQ(screenCharAt(to + 1, 25), DoubleHorizontal) << c.text;
        EXPECT_EQ(screenAttrAt(to + 1, 25), color(Border)) << c.text;
        EXPECT_EQ(textAttribute(), 0x4F) << c.text;
        EXPECT_EQ(screen.window.top, 2) << c.text; // the working window again
        EXPECT_EQ(screen.window.bottom, 24) << c.text;
    }
}

TEST_F(MessagesTest, BoxCoversWhatWasBelowAndItsShadowStartsOneRowAndColumnIn) {
    drawScreenFrame();
    // Window rows 1 to 23 are screen rows 2 to 24. The 79 characters start at column 40 - 39 = 1
    // and stop short of column 80, because filling that column on the last row would scroll the
    // window and shift the background.
    for (int row = 1; row <= 23; ++row)
        showCentered(row, std::string(79, 'x'));
    drawBox(30, 6, 49, 17, 0x1E, 0x17, 0x0F, "Main menu", "[ESC] to quit");
    // The interior is blank in its colour, also the rows next to the frame.
    for (int row = 6; row <= 17; ++row) {
        EXPECT_EQ(screenText(row, 30, 49), std::string(20, ' ')) << row;
        EXPECT_EQ(screenAttrAt(30, row), 0x1E) << row;
    }
    // The frame takes columns 29 to 50 and rows 5 to 18. The shadow blanks column 51 from row 6 to
    // 19 and row 19 from column 30 to 51; the x cells lie just outside it.
    struct Case {
        int column, row;
        std::uint8_t attr;
        char ch;
    } cases[] = {
        {51, 5, color(NormalText), 'x'}, // right of the top frame row: no shadow
        {51, 6, 0x0F, ' '},
        {51, 19, 0x0F, ' '}, // the corner
        {52, 10, color(NormalText), 'x'},
        {30, 19, 0x0F, ' '},
        {29, 19, color(NormalText), 'x'},
        {40, 20, color(NormalText), 'x'},
        {28, 10, color(NormalText), 'x'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screenAttrAt(c.column, c.row), c.attr) << c.column << "," << c.row;
        EXPECT_EQ(screenCharAt(c.column, c.row), c.ch) << c.column << "," << c.row;
    }
    // drawBox leaves its interior colour set and the cursor in the top left interior cell, so text
    // written next goes straight into the box.
    EXPECT_EQ(textAttribute(), 0x1E);
    EXPECT_EQ(cursorColumn(), 30);
    EXPECT_EQ(cursorRow(), 6);
}

TEST_F(MessagesTest, TheScreenFoundAtStartIsMonochromeOnlyOnATerminalWithoutColours) {
    // Modes 3 and 7 are among those for which selectDefaultColors takes the colour and the
    // monochrome table.
    struct Case {
        int colors, mode;
    } cases[] = {{256, 3}, {8, 3}, {0, 7}};
    for (const Case& c : cases) {
        term().colors = c.colors;
        rememberScreen();
        EXPECT_EQ(screen.startTextMode, c.mode) << c.colors;
        EXPECT_EQ(screen.startAttribute, 0x07) << c.colors;
        EXPECT_EQ(screen.startCursorShape, 0x0607) << c.colors;
    }
}

} // namespace velkor
