// The cell buffer: writing in a window wraps, scrolls only the window, and reaches the
// terminal.
#include <string>

#include "support/program_test.h"
#include "ui/screen.h"

namespace velkor {

class ScreenTest : public ProgramTest {
  protected:
    // Dots everywhere, so that a write that leaks out of its window shows.
    static void fillWithDots() {
        for (Cell& c : screen.cells)
            c = Cell{'.', 0x07};
    }
};

TEST_F(ScreenTest, WritesWrapAtTheWindowEdgeAndScrollOnlyTheWindow) {
    // The window is columns 11 to 15 of rows 5 and 6; columns 10 to 16 are shown.
    struct Case {
        int x, y;
        const char* text;
        const char* row5;
        const char* row6;
        int cursorColumn, cursorRow;
    } cases[] = {
        {1, 1, "abc", ".abc...", ".......", 14, 5},
        {4, 1, "abcd", "....ab.", ".cd....", 13, 6},
        // Filling the last column moves the cursor to the next row at once.
        {1, 1, "abcde", ".abcde.", ".......", 11, 6},
        // Filling the bottom right corner scrolls the window up.
        {1, 2, "abcde", ".abcde.", ".     .", 11, 6},
        {5, 1, "abcdefg", ".bcdef.", ".g    .", 12, 6},
        {1, 1, "ab\r\ncd", ".ab....", ".cd....", 13, 6},
        // A line feed keeps the column; on the bottom row it scrolls.
        {3, 1, "a\nb", "...a...", "....b..", 15, 6},
        {1, 2, "x\n", ".x.....", ".     .", 12, 6},
    };
    for (const Case& c : cases) {
        fillWithDots();
        setWindow(11, 5, 15, 6);
        setAttribute(0x1E);
        gotoXY(c.x, c.y);
        writeText(c.text);
        EXPECT_EQ(screenText(5, 10, 16), c.row5) << c.text;
        EXPECT_EQ(screenText(6, 10, 16), c.row6) << c.text;
        EXPECT_EQ(screenText(4, 10, 16), ".......") << c.text;
        EXPECT_EQ(screenText(7, 10, 16), ".......") << c.text;
        EXPECT_EQ(cursorColumn(), c.cursorColumn) << c.text;
        EXPECT_EQ(cursorRow(), c.cursorRow) << c.text;
    }
}

TEST_F(ScreenTest, ARowScrolledInIsBlankInTheCurrentAttribute) {
    fillWithDots();
    setWindow(11, 5, 15, 6);
    setAttribute(0x4F);
    gotoXY(1, 2);
    writeText("abcde");
    for (int col = 11; col <= 15; ++col)
        EXPECT_EQ(screenAttrAt(col, 6), 0x4F) << col;
    EXPECT_EQ(screenAttrAt(10, 6), 0x07);
    EXPECT_EQ(screenAttrAt(16, 6), 0x07);
}

TEST_F(ScreenTest, PositionsOutsideTheWindowAreIgnored) {
    setWindow(11, 5, 15, 6);
    gotoXY(3, 2);
    for (auto [x, y] : {std::pair{6, 1}, {1, 3}, {0, 1}, {1, 0}}) {
        gotoXY(x, y);
        EXPECT_EQ(whereX(), 3) << x << "," << y;
        EXPECT_EQ(whereY(), 2) << x << "," << y;
    }
}

TEST_F(ScreenTest, ClearingStaysInsideTheWindowAndSettingAWindowHomesTheCursor) {
    fillWithDots();
    setWindow(11, 5, 15, 6);
    EXPECT_EQ(cursorColumn(), 11);
    EXPECT_EQ(cursorRow(), 5);
    setAttribute(0x1E);
    gotoXY(3, 2);
    clearToEndOfRow();
    EXPECT_EQ(screenText(6, 10, 16), "...   .");
    EXPECT_EQ(whereX(), 3); // the cursor stays where it was
    clearCurrentWindow();
    EXPECT_EQ(screenText(5, 10, 16), ".     .");
    EXPECT_EQ(screenAttrAt(11, 5), 0x1E);
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 1);
}

TEST_F(ScreenTest, ASingleCharacterReachesTheTerminalAtTheNextForcedFlush) {
    writeText("question? ");
    flushScreen(true);
    int before = term().presents;
    writeChar('#');
    flushScreen(true);
    EXPECT_EQ(term().presents, before + 1);
}

} // namespace velkor
