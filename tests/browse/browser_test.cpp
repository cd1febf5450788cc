// The browser's geometry, paging, counter, prompt and keys, drawn by a test line callback.
#include <string>
#include <utility>
#include <vector>

#include "base/keys.h"
#include "browse/browser.h"
#include "support/program_test.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/frame.h"

namespace velkor {

namespace {

// Drives selectEntry with scripted keys and checks where entries are drawn, where the cursor ends,
// which key comes back and what the counter and prompt say. No catalogue is behind the list:
// testLine writes a label made from the position and records each call in this vector, so a test
// can look at the screen or at the order of draws. An extended key takes two reads, a 0 and then
// its code, so a beforeKey hook runs twice for it.
std::vector<std::pair<int, ColorRole>> drawn;

// Always 8 characters: 58 gives E58 and five blanks. showsAt compares all 8 columns, so the blanks
// keep E5 from passing for E58.
std::string label(int position) {
    std::string s(1, 'E');
    s += std::to_string(position);
    s.resize(8, ' ');
    return s;
}

// The role is recorded because an entry is drawn again when the cursor leaves or reaches it, and
// the position alone would not tell which.
void testLine(int position, ColorRole role) {
    drawn.emplace_back(position, role);
    setAttribute(color(role));
    writeText(label(position));
}

class BrowserTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        drawn.clear();
        drawScreenFrame();
    }
    // Runs the browser with the scripted keys; returns the key it ended with.
    char run(int& index, int flags, int columns, int count, std::string_view verb = "pick") {
        char key = 0;
        selectEntry(index, flags, columns, count, verb, testLine, key);
        return key;
    }
    // The last entry drawn highlighted.
    static int highlighted() {
        // Older highlights stay in the record, so the search runs backwards. Positions start at 1,
        // so 0 means nothing was highlighted since the last clear.
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
            if (it->second == MenuSelected)
                return it->first;
        return 0;
    }
    static bool showsAt(int position, int column, int row) {
        return screenText(row, column, column + 7) == label(position);
    }
};

// On 25 lines a column has 19 rows, screen rows 5 to 23, so the count fills exactly one page. With
// 3 columns, entry 20 tops the second at screen column 28 and entry 38 ends it.
TEST_F(BrowserTest, ColumnsStartAtTheirColumnsAndRunDownFirst) {
    struct Case {
        int columns;
        std::vector<int> starts;
    };
    for (const Case& c :
         {Case{4, {2, 21, 40, 59}}, Case{2, {2, 41}}, Case{3, {2, 28, 54}}, Case{1, {2}}}) {
        SCOPED_TRACE(c.columns);
        term().key(KeyEsc);
        int index = 1;
        run(index, 0, c.columns, 19 * c.columns);
        for (int j = 0; j < c.columns; ++j) {
            EXPECT_TRUE(showsAt(j * 19 + 1, c.starts[j], 5)) << screenRow(5);
            EXPECT_TRUE(showsAt(j * 19 + 19, c.starts[j], 23)) << screenRow(23);
        }
    }
}

// A column has lines - 6 rows: 19, 37 and 44 here. Two full pages and 5 more entries make 3 pages;
// on 25 lines that is 119 entries, and PgDn goes from 1 to 58.
TEST_F(BrowserTest, RowsFollowTheScreenLinesAndPgDnTurnsOnePage) {
    for (int lines : {25, 43, 50}) {
        SCOPED_TRACE(lines);
        resetScreen(lines);
        drawScreenFrame();
        int rows = lines - 6;
        int count = 2 * rows * 3 + 5;
        std::vector<std::string> statusRows, counters;
        term().beforeKey = [&](int) {
            statusRows.push_back(screenRow(lines));
            counters.push_back(screenText(lines - 1, 57, 80));
        };
        term().extended(KeyPgDn);
        term().key(KeyEsc);
        int index = 1;
        run(index, 0, 3, count);
        // The hook refers to vectors that end with this pass of the loop, so it is taken off
        // first.
        term().beforeKey = nullptr;
        EXPECT_EQ(index, rows * 3 + 1);
        // The second page: its first entry at the top of column 1, and rows per column.
        EXPECT_TRUE(showsAt(rows * 3 + 1, 2, 5));
        EXPECT_TRUE(showsAt(rows * 4, 2, lines - 2));
        EXPECT_TRUE(showsAt(rows * 4 + 1, 28, 5));
        ASSERT_EQ(counters.size(), 3u); // 0 and the second code of PgDn, then Esc
        std::string total = std::to_string(count);
        // The index is right-aligned in 7 columns; the slash, two blanks, three columns of pages
        // and two blanks bring the length to 15 plus that of the total.
        EXPECT_EQ(counters[0].substr(0, 15 + total.size()), "      1/" + total + "  1/3  ");
        EXPECT_EQ(counters[2].substr(0, 15 + total.size()),
                  std::string(7 - std::to_string(rows * 3 + 1).size(), ' ') +
                      std::to_string(rows * 3 + 1) + "/" + total + "  2/3  ");
        EXPECT_NE(statusRows[2].find("[ESC]exit"), std::string::npos);
    }
}

TEST_F(BrowserTest, AScreenMadeShorterWhileTheListIsOpenGetsTheNewGeometryAtOnce) {
    // 3 columns of 19 rows on 25 lines; the cursor on entry 50 (column 3, row 12).
    std::vector<std::string> rows;
    // n counts the keys already read: 0 is before the resize key's first code, 2 is after both
    // codes, when the list waits for Esc in its new shape.
    term().beforeKey = [&](int n) {
        if (n == 0)
            term().acceptRows = 22; // Esc at the size notice of a terminal of 22 rows
        if (n == 2) {
            for (int r = 1; r <= screen.rows; ++r)
                rows.push_back(screenRow(r));
        }
    };
    term().extended(KeyResized);
    term().key(KeyEsc);
    int index = 50;
    run(index, AllowPrint, 3, 120);
    term().beforeKey = nullptr;
    ASSERT_EQ(rows.size(), 22u);
    // 16 rows a column now: page 2 holds entries 49 to 96 and the cursor stays on 50.
    EXPECT_EQ(index, 50);
    EXPECT_EQ(rows[4].substr(1, 8), label(49));
    EXPECT_EQ(rows[5].substr(1, 8), label(50));
    EXPECT_EQ(rows[19].substr(1, 8), label(64));
    EXPECT_EQ(rows[20].substr(1, 8), "        ");
    EXPECT_EQ(rows[4].substr(27, 8), label(65));
    EXPECT_EQ(highlighted(), 50);
    // The counter and the prompt move up with the bottom edge, to screen rows 21 and 22.
    EXPECT_EQ(rows[20].substr(56, 15), "     50/120  2/");
    EXPECT_NE(rows[21].find("[ESC]exit"), std::string::npos);
    EXPECT_EQ(rows[21][1], DoubleHorizontal);
}

TEST_F(BrowserTest, LastPageIsPartlyFilledAndItsEmptySlotsStayBlank) {
    term().extended(KeyCtrlEnd);
    term().key(KeyEsc);
    int index = 1;
    run(index, 0, 3, 60); // 57 on the first page, 3 on the second
    EXPECT_EQ(index, 60);
    EXPECT_TRUE(showsAt(58, 2, 5));
    EXPECT_TRUE(showsAt(60, 2, 7));
    // Page 1 had entries in these places, so the blanks show that turning the page erases old
    // text.
    EXPECT_EQ(screenText(8, 1, 79), std::string(79, ' '));
    EXPECT_EQ(screenText(5, 28, 79), std::string(52, ' '));
    EXPECT_EQ(screenText(24, 57, 72), "     60/60  2/2 ");
}

// The columns hold 1 to 19, 20 to 38 and 39 to 50. Right adds 19 and does nothing past the end: 31
// goes to 50, while 40 would need 59 and stays.
TEST_F(BrowserTest, SinglePageKeysStayOnThePage) {
    struct Case {
        int start, code, expected;
    };
    // 3 columns of 19, 50 entries: one page, the last column holds 31..50 minus 12 slots.
    for (const Case& c :
         {Case{7, KeyPgUp, 1}, Case{7, KeyPgDn, 50}, Case{30, KeyHome, 1}, Case{30, KeyEnd, 50},
          Case{5, KeyLeft, 5}, Case{25, KeyLeft, 6}, Case{40, KeyRight, 40}, Case{31, KeyRight, 50},
          Case{20, KeyRight, 39}, Case{1, KeyUp, 1}, Case{50, KeyDown, 50}, Case{9, KeyDown, 10},
          Case{9, KeyUp, 8}, Case{33, KeyCtrlHome, 1}, Case{3, KeyCtrlEnd, 50},
          Case{3, KeyF1, 3}}) {
        SCOPED_TRACE(testing::Message() << c.start << " key " << c.code);
        drawn.clear();
        term().extended(c.code);
        term().key(KeyEsc);
        int index = c.start;
        run(index, 0, 3, 50);
        EXPECT_EQ(index, c.expected);
        EXPECT_EQ(highlighted(), c.expected);
    }
}

TEST_F(BrowserTest, HomeAndEndStayOnTheCurrentPage) {
    term().extended(KeyEnd);
    int endIndex = 0;
    // At n == 2 both codes of End are handled and Home is not read yet.
    term().beforeKey = [&](int n) {
        if (n == 2)
            endIndex = highlighted();
    };
    term().extended(KeyHome);
    term().key(KeyEsc);
    int index = 70; // page 2 of 57-entry pages: 58..100
    run(index, 0, 3, 100);
    EXPECT_EQ(endIndex, 100);
    EXPECT_EQ(index, 58);
}

// 130 entries make pages 1 to 57, 58 to 114 and 115 to 130. PgUp and PgDn land on the first entry
// of the new page, but PgDn on the last page goes to the last entry. Left and Right keep the row
// across pages: 40 goes to 59, 60 to 41.
TEST_F(BrowserTest, MovingOffThePageTurnsExactlyOnePage) {
    struct Case {
        int start, code, expected, shownFirst;
    };
    for (const Case& c :
         {Case{57, KeyDown, 58, 58}, Case{58, KeyUp, 57, 1}, Case{40, KeyRight, 59, 58},
          Case{60, KeyLeft, 41, 1}, Case{120, KeyPgUp, 58, 58}, Case{70, KeyPgUp, 1, 1},
          Case{3, KeyPgDn, 58, 58}, Case{116, KeyPgDn, 130, 115}, Case{116, KeyCtrlHome, 1, 1},
          Case{1, KeyCtrlEnd, 130, 115}}) {
        SCOPED_TRACE(testing::Message() << c.start << " key " << c.code);
        term().extended(c.code);
        term().key(KeyEsc);
        int index = c.start;
        run(index, 0, 3, 130);
        EXPECT_EQ(index, c.expected);
        EXPECT_TRUE(showsAt(c.shownFirst, 2, 5)) << screenRow(5);
    }
}

TEST_F(BrowserTest, AnIndexBeyondCountStartsOnTheLastEntry) {
    term().key(KeyEsc);
    int index = 999;
    run(index, SelectMode, 3, 80);
    EXPECT_EQ(index, 80);
    EXPECT_EQ(highlighted(), 80);
    EXPECT_TRUE(showsAt(58, 2, 5));
    // Entry 80 is 22 after the first of its page, one column of 19 and 3 rows: column 28, row 8.
    // screenAttrAt takes the column first, screenText the row.
    EXPECT_EQ(screenAttrAt(28, 5 + (80 - 58) % 19), color(MenuSelected));
}

TEST_F(BrowserTest, CounterShowsIndexCountAndPages) {
    std::vector<std::string> counters;
    term().beforeKey = [&](int) { counters.push_back(screenText(24, 57, 80)); };
    term().extended(KeyDown);
    term().key(KeyEsc);
    int index = 1234;
    // 16 pages of 76 end at 1216, so 1234 is on page 17; 52 pages hold 3952, so 4000 entries need
    // 53.
    run(index, 0, 4, 4000); // 76 per page
    EXPECT_EQ(counters.front(), "   1234/4000  17/53     ");
    EXPECT_EQ(counters.back(), "   1235/4000  17/53     ");
    // A count too long for the columns from 57 ends at column 80 instead of wrapping.
    term().beforeKey = [&](int) { counters.push_back(screenRow(24)); };
    term().key(KeyEsc);
    index = 123456;
    run(index, 0, 3, 123456);
    std::string row = counters.back();
    EXPECT_EQ(row.substr(80 - 28), "  123456/123456  2166/2166  ");
    // The bottom border is intact, so nothing ran over from row 24 to row 25.
    EXPECT_EQ(screenCharAt(2, 25), DoubleHorizontal);
}

// Without SelectMode the Select phrase goes but its two blanks stay, and ClosestMatch takes out
// the F9 part. The last case would be 73 characters long, so the cut leaves only the m of "more".
TEST_F(BrowserTest, PromptPartsByFlagsAndCutTo70) {
    struct Case {
        int flags;
        std::string_view verb;
        std::string prompt;
    };
    for (const Case& c :
         {Case{SelectMode | VolumeLevel | AllowPrint, "DELETE",
               "Select Volume to DELETE  [ESC]exit  [F5]print  [F9]details"},
          Case{SelectMode | SubdirLevel, "modify",
               "Select Subdirectory to modify  [ESC]exit  [F9]details"},
          Case{MoreKeys | AllowPrint | AllowModify, "display",
               "  [ESC]exit  [F5]print  [F9]details  [V],[S],[F]more"},
          Case{SelectMode | ClosestMatch, "add for README.TXT",
               "Select closest match to add for README.TXT  [ESC]exit  "},
          Case{SelectMode | AllowPrint | MoreKeys, "ADD TO",
               "Select File to ADD TO  [ESC]exit  [F5]print  [F9]details  [V],[S],[F]m"}}) {
        EXPECT_EQ(browserPrompt(c.flags, c.verb), c.prompt);
        EXPECT_LE(c.prompt.size(), 70u);
    }
    term().key(KeyEsc);
    int index = 1;
    run(index, SelectMode | VolumeLevel, 4, 3, "modify");
    std::string prompt = "Select Volume to modify  [ESC]exit  [F9]details";
    EXPECT_EQ(
        screenText(25, 41 - static_cast<int>(prompt.size()) / 2,
                   40 - static_cast<int>(prompt.size()) / 2 + static_cast<int>(prompt.size())),
        prompt);
}

// keysLeft tells where reading stopped: after f the Esc is still queued, because f had already
// ended the browser. Enter counts only with SelectMode, the letters V, S and F only with MoreKeys,
// and a letter comes back in the case it was typed.
TEST_F(BrowserTest, ReturnKeysByFlags) {
    struct Case {
        int flags;
        std::string typed;
        char key;
        int keysLeft;
    };
    for (const Case& c :
         {Case{0, "\rq\x1b", 27, 0}, Case{SelectMode, "x\r", 13, 0}, Case{0, "vsf\x1b", 27, 0},
          Case{MoreKeys, "qs", 's', 0}, Case{MoreKeys, "V", 'V', 0},
          Case{MoreKeys | SelectMode, "f\x1b", 'f', 1}, Case{MoreKeys, "\rF", 'F', 0}}) {
        SCOPED_TRACE(c.typed);
        term().keys.clear();
        term().type(c.typed);
        int index = 2;
        EXPECT_EQ(run(index, c.flags, 3, 5), c.key);
        EXPECT_EQ(static_cast<int>(term().keys.size()), c.keysLeft);
        EXPECT_EQ(index, 2);
    }
}

TEST_F(BrowserTest, F9IsIgnoredForClosestMatches) {
    for (int flags : {SelectMode | ClosestMatch, SelectMode | 0}) {
        SCOPED_TRACE(flags);
        std::string status;
        term().beforeKey = [&](int) { status = screenRow(25); };
        term().extended(KeyF9);
        // Enter picks the entry if F9 did nothing, or closes the details if it opened them, so the
        // returned key and the keys left over tell the two apart.
        term().type("\r\x1b");
        int index = 1;
        char key = run(index, flags, 1, 4);
        // Without ClosestMatch the details wait for Enter, and Esc then ends the browser.
        bool details = !(flags & ClosestMatch);
        EXPECT_EQ(key, details ? 27 : 13);
        EXPECT_EQ(term().keys.size(), details ? 0u : 1u);
        // The ClosestMatch pass leaves its Esc queued, which would end the next run before its F9.
        term().keys.clear();
    }
}

TEST_F(BrowserTest, F5AndF9RedrawThePageOnlyWhenTheirFlagAllowsThem) {
    struct Case {
        int flags, code;
        bool redrawn;
        std::string afterKey; // keys the hook itself reads
    };
    for (const Case& c : {Case{AllowPrint, KeyF5, true, "\x1b"}, Case{0, KeyF5, false, ""},
                          Case{0, KeyF9, true, "\r"}, Case{ClosestMatch, KeyF9, false, ""},
                          Case{AllowPrint, KeyF8, false, ""}}) {
        SCOPED_TRACE(testing::Message() << c.flags << " key " << c.code);
        drawn.clear();
        term().extended(c.code);
        term().type(c.afterKey + "\x1b");
        int index = 2;
        run(index, c.flags, 3, 5);
        EXPECT_TRUE(term().keys.empty());
        // The first page, then the old entry plain and the new one highlighted, and only
        // with a redraw all five entries once more.
        std::size_t expected = 5 + 1 + 1 + (c.redrawn ? 5 : 0) + 1;
        // That is 8 draws without a redraw and 13 with one; the closing Esc adds none.
        EXPECT_EQ(drawn.size(), expected);
        EXPECT_EQ(drawn.back(), std::make_pair(2, MenuSelected));
    }
}

TEST_F(BrowserTest, LiveStartTakesTheFirstKeyThenStartsOnEntryOne) {
    std::vector<int> highlightAtKey;
    term().beforeKey = [&](int) { highlightAtKey.push_back(highlighted()); };
    term().extended(KeyDown);
    term().key(KeyEsc);
    int index = 5;
    run(index, LiveStart | AllowPrint | AllowModify, 3, 10);
    // Nothing highlighted before the first key; the first Down moves from entry 1.
    ASSERT_EQ(highlightAtKey.size(), 3u);
    EXPECT_EQ(highlightAtKey[0], 0);
    EXPECT_EQ(highlightAtKey[2], 2);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(screenText(1, 22, 21 + static_cast<int>(NameAndVersion.size())), NameAndVersion);
}

TEST_F(BrowserTest, LiveStartRedrawsTheFrameWithEveryPageAndOnlyThen) {
    for (int flags : {int{LiveStart}, 0}) {
        SCOPED_TRACE(flags);
        // A mark on the top border before each key survives until the frame is drawn again.
        Cell& border = screen.cells[30];
        std::vector<bool> markKept;
        term().beforeKey = [&](int) {
            markKept.push_back(border.ch == '#');
            border.ch = '#';
        };
        term().extended(KeyDown); // a move on the page
        term().extended(KeyPgDn); // a page turn
        term().key(KeyEsc);
        int index = 1;
        run(index, flags, 3, 200);
        term().beforeKey = nullptr;
        EXPECT_EQ(index, 58);
        bool live = flags & LiveStart;
        // The five reads are two for Down, two for PgDn and one for Esc. The first finds no mark
        // because none was set yet. Only the last follows the page turn, where a live list has
        // drawn the frame over the mark.
        EXPECT_EQ(markKept, (std::vector<bool>{false, true, true, true, !live}));
        // The last hook call left a mark, and the next pass expects none before its first key.
        drawScreenFrame();
    }
}

// Esc is the very first key here, yet the cursor still goes from 70 to entry 1, which is
// highlighted before the return.
TEST_F(BrowserTest, LiveStartEscStillLeavesTheHighlightedEntryDrawnLast) {
    term().key(KeyEsc);
    int index = 70;
    run(index, LiveStart, 3, 100);
    EXPECT_EQ(index, 1);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), std::make_pair(1, MenuSelected));
    EXPECT_TRUE(showsAt(1, 2, 5));
}

TEST_F(BrowserTest, EachPageDrawsOnlyItsOwnEntries) {
    const int count = 100000;
    const int pageDowns = 30;
    for (int i = 0; i < pageDowns; ++i)
        term().extended(KeyPgDn);
    term().key(KeyEsc);
    int index = 1;
    run(index, 0, 3, count);
    // Each page: its 57 entries; each key: the old entry plain and the new one highlighted.
    EXPECT_EQ(drawn.size(), static_cast<std::size_t>((pageDowns + 1) * 57 + 1 + 2 * pageDowns));
    for (auto [position, role] : drawn)
        EXPECT_LE(position, (pageDowns + 1) * 57);
    EXPECT_EQ(index, pageDowns * 57 + 1);
}

TEST_F(BrowserTest, TheHighlightMovesWithTheCursor) {
    term().extended(KeyDown);
    std::vector<std::pair<std::uint8_t, std::uint8_t>> attrs;
    term().beforeKey = [&](int) { attrs.emplace_back(screenAttrAt(2, 5), screenAttrAt(2, 6)); };
    term().key(KeyEsc);
    int index = 1;
    run(index, 0, 3, 10);
    ASSERT_EQ(attrs.size(), 3u);
    EXPECT_EQ(attrs[0], std::make_pair(color(MenuSelected), color(NormalText)));
    EXPECT_EQ(attrs[2], std::make_pair(color(NormalText), color(MenuSelected)));
}

} // namespace

namespace {

// Rows 2 to 24 are the inside of the frame on 25 lines. Text written after the list closes would
// otherwise take the highlight colour of the last entry drawn.
TEST_F(BrowserTest, ReturnsWithTheWorkingWindowInNormalText) {
    term().extended(KeyDown);
    term().key(KeyEsc);
    int index = 1;
    run(index, 0, 2, 30);
    EXPECT_EQ(screen.window.top, 2);
    EXPECT_EQ(screen.window.bottom, 24);
    EXPECT_EQ(textAttribute(), color(NormalText));
}

// No key is scripted: with a count of 0 the browser has to return Esc without waiting for one.
TEST_F(BrowserTest, NoEntriesReturnAtOnceWithEsc) {
    int index = 3;
    EXPECT_EQ(run(index, SelectMode, 3, 0), 27);
    EXPECT_TRUE(drawn.empty());
}

} // namespace

} // namespace velkor
