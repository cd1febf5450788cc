// The menu engine: geometry, selection, the remembered entry and the prompt sound.
#include <cctype>
#include <string>
#include <vector>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "support/program_test.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/menus.h"

namespace velkor {

class MenusTest : public ProgramTest {
  protected:
    // Runs the menu on the keys; the screen as it was at the first key is kept.
    char run(const MenuDef& menu, std::initializer_list<int> keys) {
        for (int k : keys)
            term().key(k);
        term().keysRead = 0;
        term().beforeKey = [this](int n) {
            if (n == 0)
                captureFirst();
        };
        char c = runMenu(menu);
        term().beforeKey = nullptr;
        return c;
    }
    void captureFirst() {
        first.clear();
        firstAttr.clear();
        for (int row = 1; row <= screen.rows; ++row) {
            first.push_back(screenRowText(row));
            std::string attrs;
            for (int col = 1; col <= 80; ++col)
                attrs += static_cast<char>(screenAttrAt(col, row));
            firstAttr.push_back(attrs);
        }
    }
    // The menu box at the first key: the title in its top frame row, the entries below its
    // blank first row, and the one under the selection bar, found by its colour.
    struct ShownMenu {
        std::string title;
        std::vector<std::string> entries;
        std::string selected;
    };
    ShownMenu shownMenu() const {
        ShownMenu m;
        for (std::size_t r = 0; r < first.size(); ++r) {
            // The screen's own frame starts at the first column; the box further in.
            std::size_t left = first[r].find(TopLeft, 1);
            std::size_t right = first[r].find(TopRight, left + 1);
            if (left == std::string::npos || right == std::string::npos)
                continue;
            std::string top = first[r].substr(left + 1, right - left - 1);
            std::size_t a = top.find_first_not_of(DoubleHorizontal);
            std::size_t b = top.find_last_not_of(DoubleHorizontal);
            if (a != std::string::npos)
                m.title = top.substr(a, b - a + 1);
            for (std::size_t row = r + 2; row < first.size(); ++row) {
                std::string text(trimmedRight(first[row].substr(left + 2, right - left - 2)));
                if (text.empty())
                    break;
                m.entries.push_back(text);
                if (static_cast<std::uint8_t>(firstAttr[row][left + 2]) == color(MenuSelected))
                    m.selected = text;
            }
            break;
        }
        return m;
    }
    std::vector<std::string> first, firstAttr;
};

TEST_F(MenusTest, MainMenuInteriorIsColumns30To49AndRows6To17) {
    run(mainMenu, {KeyEsc});
    // Frame at columns 29 and 50, rows 5 and 18 of the screen.
    EXPECT_EQ(first[4][28], TopLeft);
    EXPECT_EQ(first[4][49], TopRight);
    EXPECT_EQ(first[17][28], BottomLeft);
    EXPECT_EQ(first[17][49], BottomRight);
    EXPECT_NE(first[4].find("Main menu"), std::string::npos);
    EXPECT_NE(first[17].find("[ESC] to quit"), std::string::npos);
    // Row 6 blank, entries on rows 7 to 16 after one blank column, row 17 blank.
    EXPECT_EQ(first[5].substr(29, 20), std::string(20, ' '));
    EXPECT_EQ(first[6].substr(29, 20), " Update entries     ");
    EXPECT_EQ(first[15].substr(29, 20), " Information        ");
    EXPECT_EQ(first[16].substr(29, 20), std::string(20, ' '));
    // The bar: interior columns 2 to 19 in MenuSelected; columns 1 and 20 stay MenuText.
    EXPECT_EQ(static_cast<std::uint8_t>(firstAttr[6][30]), color(MenuSelected));
    EXPECT_EQ(static_cast<std::uint8_t>(firstAttr[6][47]), color(MenuSelected));
    EXPECT_EQ(static_cast<std::uint8_t>(firstAttr[6][29]), color(MenuText));
    EXPECT_EQ(static_cast<std::uint8_t>(firstAttr[6][48]), color(MenuText));
    EXPECT_NE(first[24].find("Use up and down keys and [ENTER] or select by the first character"),
              std::string::npos);
}

TEST_F(MenusTest, OnTheShortestScreenTheMainMenuKeepsItsWholeFrame) {
    // 14 rows, as Esc on the size notice of a short terminal allows: middleRow 7.
    setScreenRows(14);
    options.screenLines = 14;
    shell.middleRow = 7;
    run(mainMenu, {KeyEsc});
    EXPECT_EQ(first[0][28], TopLeft);
    EXPECT_NE(first[0].find("Main menu"), std::string::npos);
    EXPECT_EQ(first[1].substr(29, 20), std::string(20, ' '));
    EXPECT_EQ(first[2].substr(28, 22),
              DoubleVertical + std::string(" Update entries     ") + DoubleVertical);
    EXPECT_EQ(first[11].substr(29, 20), " Information        ");
    EXPECT_EQ(first[13][28], BottomLeft);
    EXPECT_EQ(first[13][49], BottomRight);
    EXPECT_NE(first[13].find("[ESC] to quit"), std::string::npos);
}

TEST_F(MenusTest, PrintToGetsTheMinimumWidth13) {
    run(printToMenuDef, {KeyEsc});
    // w = 13: left = 40 - 6 = 34, right = 46; frame at 33 and 47.
    // Interior rows 10 to 13 (absolute), frame on rows 9 and 14.
    EXPECT_EQ(first[8][32], TopLeft);
    EXPECT_EQ(first[8][46], TopRight);
    EXPECT_EQ(first[8].substr(35, 8), "Print to");
    EXPECT_EQ(first[13][32], BottomLeft);
}

TEST_F(MenusTest, ShadowIsTheAbsoluteDifferenceOfNormalTextAnd128) {
    struct Case {
        std::uint8_t normal, shadow;
    } cases[] = {{0x71, 0x0F}, {0x07, 0x79}};
    for (const Case& c : cases) {
        options.colorTable[NormalText] = c.normal;
        run(printToMenuDef, {KeyEsc});
        // The shadow column right of the frame, below its top row.
        EXPECT_EQ(static_cast<std::uint8_t>(firstAttr[11][47]), c.shadow);
    }
}

TEST_F(MenusTest, SelectionByFirstLetterInEitherCase) {
    EXPECT_EQ(run(mainMenu, {'f'}), 'F');
    EXPECT_EQ(rememberedEntry[1], 6);
    EXPECT_EQ(run(mainMenu, {'S'}), 'S');
    EXPECT_EQ(rememberedEntry[1], 9);
}

TEST_F(MenusTest, KeysThatMatchNothingAreIgnored) {
    EXPECT_EQ(run(mainMenu, {'z', '9', 'o'}), 'O');
}

TEST_F(MenusTest, ArrowsWrapAndHomeEndJump) {
    struct Case {
        std::initializer_list<int> keys;
        char result;
    } cases[] = {
        {{0, KeyUp, KeyEnter}, 'I'},
        {{0, KeyEnd, 0, KeyDown, KeyEnter}, 'U'},
        {{0, KeyDown, 0, KeyDown, KeyEnter}, 'D'},
        {{0, KeyEnd, 0, KeyHome, KeyEnter}, 'U'},
        {{0, KeyF1, KeyEnter}, 'U'},
    };
    for (const Case& c : cases) {
        resetRememberedEntries();
        EXPECT_EQ(run(mainMenu, c.keys), c.result);
    }
}

TEST_F(MenusTest, EscRemembersTheHighlightedEntry) {
    EXPECT_EQ(run(mainMenu, {0, KeyDown, 0, KeyDown, KeyEsc}), KeyEsc);
    EXPECT_EQ(rememberedEntry[1], 3);
    EXPECT_EQ(run(mainMenu, {KeyEnter}), 'D');
}

TEST_F(MenusTest, EveryKeyReadSoundsThePrompt) {
    run(mainMenu, {0, KeyDown, KeyEnter});
    int prompts = 0;
    for (const ToneRecord& t : sound().tones)
        prompts += t.hz == 200 && t.ms == 5;
    EXPECT_EQ(prompts, 3);
}

// The nine menus as the user sees them: the title, the entries in order, each chosen by its
// first letter, and each menu opening again on the entry it was left on, whatever the others
// were left on.
TEST_F(MenusTest, TheNineMenusShowTheirTitlesAndEntriesAndEachRemembersItsOwnEntry) {
    struct Case {
        const MenuDef* menu;
        std::vector<std::string> texts; // title, then the entries in order
    } cases[] = {
        {&mainMenu,
         {"Main menu", "Update entries", "Modify entries", "Delete entries", "Add descriptions",
          "List/Print catalog", "Find files", "Options", "Read a catalog", "Save this catalog",
          "Information"}},
        {&modifyMenuDef, {"Modify", "Volume", "Subdirectory", "File"}},
        {&deleteMenuDef, {"Delete", "Volume", "Subdirectory", "File"}},
        {&listToMenuDef, {"List to", "Screen", "File", "Printer"}},
        {&findFilesMenuDef,
         {"Find Files", "Name", "Keyword", "Description", "Size", "Time", "Multiple copies"}},
        {&printToMenuDef, {"Print to", "File", "Printer"}},
        {&optionsMenuDef,
         {"Options", "VGA/EGA/CGA etc.", "Colors", "Sounds", "Hidden files/dirs",
          "LBR/ARC/ZIP files", "Omit Display", "File names", "Printer format"}},
        {&colorsMenuDef,
         {"Colors", "Normal Text", "Warnings", "Errors", "Menu Text", "Selection bar", "Borders",
          "Highlights", "Files", "Default colors"}},
        {&fileColorsMenuDef, {"File Colors", "Unchanged", "Added", "Deleted", "Modified"}},
    };
    for (const Case& c : cases) {
        const std::string& title = c.texts[0];
        const std::vector<std::string> entries(c.texts.begin() + 1, c.texts.end());
        resetRememberedEntries();
        run(*c.menu, {KeyEsc});
        ShownMenu shown = shownMenu();
        EXPECT_EQ(shown.title, title);
        EXPECT_EQ(shown.entries, entries) << title;
        EXPECT_EQ(shown.selected, entries.front()) << title;
        // The first letter in lower case chooses the entry, and the menu opens on it again.
        for (const std::string& entry : entries) {
            char letter = entry[0];
            char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
            EXPECT_EQ(run(*c.menu, {lower}), letter) << title << ": " << entry;
            run(*c.menu, {KeyEsc});
            EXPECT_EQ(shownMenu().selected, entry) << title << ": " << entry;
        }
    }
    // Left on its last entry, a menu opens there again while every other opens on its first.
    for (const Case& left : cases) {
        resetRememberedEntries();
        run(*left.menu, {0, KeyEnd, KeyEsc});
        for (const Case& other : cases) {
            run(*other.menu, {KeyEsc});
            const std::string& expected =
                other.menu == left.menu ? other.texts.back() : other.texts[1];
            EXPECT_EQ(shownMenu().selected, expected)
                << other.texts[0] << " after " << left.texts[0] << " was left on its last entry";
        }
    }
}

TEST_F(MenusTest, WithDuplicateFirstCharactersTheLastEntryWins) {
    MenuDef menu;
    menu[0] = "Test";
    menu[1] = "Alpha";
    menu[2] = "Beta";
    menu[3] = "Apple";
    menu[4] = "-E";
    EXPECT_EQ(run(menu, {'a'}), 'A');
    EXPECT_EQ(rememberedEntry[5], 3);
}

TEST_F(MenusTest, AnArrowMovesTheBarAndGivesTheLeftEntryItsColourBack) {
    term().extended(KeyDown);
    term().key(KeyEsc);
    std::uint8_t left = 0, reached = 0, leftMargin = 0;
    term().beforeKey = [&](int n) {
        if (n == 2) {
            left = screenAttrAt(31, 7);
            reached = screenAttrAt(31, 8);
            leftMargin = screenAttrAt(30, 8);
        }
    };
    EXPECT_EQ(runMenu(mainMenu), KeyEsc);
    EXPECT_EQ(left, color(MenuText));
    EXPECT_EQ(reached, color(MenuSelected));
    EXPECT_EQ(leftMargin, color(MenuText));
}

TEST_F(MenusTest, EachMenuRemembersItsOwnEntryAndReturnsOnACleanFrame) {
    EXPECT_EQ(run(printToMenuDef, {0, KeyDown, KeyEsc}), KeyEsc);
    EXPECT_EQ(rememberedEntry[6], 2);
    EXPECT_EQ(rememberedEntry[1], 1);
    EXPECT_EQ(run(mainMenu, {KeyEnter}), 'U');
    EXPECT_EQ(run(printToMenuDef, {KeyEnter}), 'P');
    // No box and no status are left on the screen; the working window is current.
    EXPECT_EQ(screenRow(9).find(TopLeft), std::string::npos);
    EXPECT_EQ(screenRow(25).substr(1, 78), std::string(78, DoubleHorizontal));
    EXPECT_EQ(screen.window.top, 2);
    EXPECT_EQ(screen.window.bottom, 24);
    EXPECT_EQ(textAttribute(), color(NormalText));
}

} // namespace velkor
