// The screen taking fewer rows when the user chose them on a terminal too short for it.
#include "base/options.h"
#include "support/program_test.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/questions.h"

namespace velkor {

class ScreenRowsTest : public ProgramTest {};

TEST_F(ScreenRowsTest, AcceptedRowsShrinkTheScreenAndKeepWhatItShows) {
    drawScreenFrame();
    showAtMiddle(0, "in the middle");
    gotoXY(1, 22);
    writeText("row 23 stays");
    gotoXY(1, 23);
    writeText("row 24 goes");
    showStatus("Press [ENTER] to continue");
    std::string status = screenRow(25);
    flushScreen(true);
    int presents = term().presents;

    term().acceptRows = 24;
    flushScreen(false); // taken even when nothing was drawn since
    EXPECT_EQ(options.screenLines, 24);
    EXPECT_EQ(shell.middleRow, 12);
    EXPECT_EQ(screen.rows, 24);
    EXPECT_EQ(term().last.rows, 24);
    EXPECT_EQ(term().presents, presents + 1);
    // The status line moved up with the bottom border; the rows above stay.
    EXPECT_EQ(screenRow(24), status);
    EXPECT_NE(screenRow(13).find("in the middle"), std::string::npos);
    EXPECT_EQ(screenRow(23).substr(0, 12), "row 23 stays");
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(screenRow(row).find("row 24 goes"), std::string::npos) << row;
    // The working window now ends above the new bottom row.
    EXPECT_EQ(screen.window.top, 2);
    EXPECT_EQ(screen.window.bottom, 23);
}

TEST_F(ScreenRowsTest, NextScreensUseTheAcceptedRows) {
    drawScreenFrame();
    term().acceptRows = 24;
    flushScreen(true);
    drawScreenFrame();
    showStatus("Press [ENTER] to continue");
    EXPECT_EQ(screenText(24, 29, 53), "Press [ENTER] to continue");
    EXPECT_EQ(screenCharAt(2, 24), DoubleHorizontal);
    askAtMiddle("Do you really want to quit VELKOR");
    EXPECT_NE(screenRow(13).find("Do you really want to quit VELKOR? "), std::string::npos);
}

TEST_F(ScreenRowsTest, RowsNoFewerThanTheScreenAreIgnored) {
    drawScreenFrame();
    term().acceptRows = 25;
    flushScreen(true);
    EXPECT_EQ(screen.rows, 25);
    EXPECT_EQ(options.screenLines, 25);
}

// A terminal that grows again after the user took fewer rows gives them back, up to the
// rows the screen was set to.
TEST_F(ScreenRowsTest, ATerminalThatGrowsAgainGivesTheRowsBackUpToThoseChosen) {
    drawScreenFrame();
    term().acceptRows = 14;
    flushScreen(true);
    ASSERT_EQ(screen.rows, 14);
    showStatus("Press [ENTER] to continue");
    std::string status = screenRow(14);
    struct Case {
        int terminalRows, screenRows;
    } cases[] = {{20, 20}, {50, 25}, {25, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terminalRows);
        term().acceptRows = c.terminalRows;
        flushScreen(false);
        EXPECT_EQ(screen.rows, c.screenRows);
        EXPECT_EQ(options.screenLines, c.screenRows);
        EXPECT_EQ(shell.middleRow, c.screenRows / 2);
        EXPECT_EQ(term().last.rows, c.screenRows);
        EXPECT_EQ(screenRow(c.screenRows), status) << "the bottom row moves down";
        EXPECT_EQ(screen.window.bottom, c.screenRows - 1);
    }
    drawScreenFrame();
    showStatus("Press [ENTER] to continue");
    EXPECT_EQ(screenText(25, 29, 53), "Press [ENTER] to continue");
}

} // namespace velkor
