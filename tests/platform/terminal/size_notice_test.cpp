// The notice of a terminal too small for the screen.
#include <gtest/gtest.h>

#include "platform/terminal/size_notice.h"

namespace velkor {

// Checks the three pure functions behind the notice and the wrapping of its text. sizeNoticeText
// words the offer to match canUseTerminalRows, terminalFits compares the terminal with the rows
// the screen needs, and wrapText cuts the text to the terminal's width.
TEST(SizeNotice, TextOffersTheRowsOnlyWhereTheyCanBeUsed) {
    EXPECT_EQ(sizeNoticeText(25, 80, 24),
              "VELKOR needs 80 columns and 25 rows; this terminal has 80 and 24. Enlarge it, "
              "or press [ESC] to use 24 rows ([CTRL+C] leaves VELKOR).");
    EXPECT_EQ(sizeNoticeText(50, 132, 43),
              "VELKOR needs 80 columns and 50 rows; this terminal has 132 and 43. Enlarge it, "
              "or press [ESC] to use 43 rows ([CTRL+C] leaves VELKOR).");
    // More rows do not make up for a missing column, so Esc can only leave; the same holds below
    // for 13 rows.
    EXPECT_EQ(sizeNoticeText(25, 79, 30),
              "VELKOR needs 80 columns and 25 rows; this terminal has 79 and 30. Enlarge it, or "
              "press [ESC] to leave VELKOR.");
    EXPECT_EQ(sizeNoticeText(25, 80, 13),
              "VELKOR needs 80 columns and 25 rows; this terminal has 80 and 13. Enlarge it, or "
              "press [ESC] to leave VELKOR.");
}

// Fitting depends on the rows of the screen, usability does not: 80 columns and 14 rows are the
// least, so 80x14 is usable and 80x13 or 79x25 is not.
TEST(SizeNotice, FitsAndUsableRows) {
    struct Case {
        int screenRows, columns, rows;
        bool fits, usable;
    } cases[] = {
        {25, 80, 25, true, true},   {25, 200, 60, true, true}, {25, 80, 24, false, true},
        {25, 79, 25, false, false}, {50, 80, 43, false, true}, {25, 80, 14, false, true},
        {25, 80, 13, false, false}, {14, 80, 14, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminalFits(c.screenRows, c.columns, c.rows), c.fits)
            << c.screenRows << " rows on " << c.columns << "x" << c.rows;
        EXPECT_EQ(canUseTerminalRows(c.columns, c.rows), c.usable) << c.columns << "x" << c.rows;
    }
}

TEST(SizeNotice, WrapsAtBlanksForNarrowTerminals) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(wrapText("one two three", 80), Lines{"one two three"});
    EXPECT_EQ(wrapText("one two three", 7), (Lines{"one two", "three"}));
    // A word longer than the width is cut: at 3, "three" becomes "thr" and "ee".
    EXPECT_EQ(wrapText("one two three", 3), (Lines{"one", "two", "thr", "ee"}));
    // At width 1 the eight letters take eight lines.
    EXPECT_EQ(wrapText("abcdefgh", 1).size(), 8u);
    EXPECT_TRUE(wrapText("", 10).empty());
    for (const auto& line : wrapText(sizeNoticeText(25, 30, 10), 30))
        EXPECT_LE(line.size(), 30u) << line;
}

} // namespace velkor
