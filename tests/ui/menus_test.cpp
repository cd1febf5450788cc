// The menu engine: geometry, selection, the remembered entry and the prompt sound.
#include <string>
#include <vector>

#include "base/keys.h"
#include "base/options.h"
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
    // The entry under the selection bar, found by its colour, at the first key.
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

TEST_F(MenusTest, EntryTitlesAreExact) {
    EXPECT_EQ(mainMenu[5], std::string_view("List/Print catalog"));
    EXPECT_EQ(mainMenu[11], std::string_view("-A"));
    EXPECT_EQ(optionsMenuDef[9], std::string_view("-G"));
    EXPECT_EQ(fileColorsMenuDef[0], std::string_view("File Colors"));
}

TEST_F(MenusTest, TheNineMenusHoldTheirExactTitlesEntriesAndSlotLetters) {
    struct Case {
        const MenuDef* menu;
        char slot;
        std::vector<std::string> texts; // title, then the entries in order
    } cases[] = {
        {&mainMenu,
         'A',
         {"Main menu", "Update entries", "Modify entries", "Delete entries", "Add descriptions",
          "List/Print catalog", "Find files", "Options", "Read a catalog", "Save this catalog",
          "Information"}},
        {&modifyMenuDef, 'B', {"Modify", "Volume", "Subdirectory", "File"}},
        {&deleteMenuDef, 'C', {"Delete", "Volume", "Subdirectory", "File"}},
        {&listToMenuDef, 'D', {"List to", "Screen", "File", "Printer"}},
        {&findFilesMenuDef,
         'E',
         {"Find Files", "Name", "Keyword", "Description", "Size", "Time", "Multiple copies"}},
        {&printToMenuDef, 'F', {"Print to", "File", "Printer"}},
        {&optionsMenuDef,
         'G',
         {"Options", "VGA/EGA/CGA etc.", "Colors", "Sounds", "Hidden files/dirs",
          "LBR/ARC/ZIP files", "Omit Display", "File names", "Printer format"}},
        {&colorsMenuDef,
         'H',
         {"Colors", "Normal Text", "Warnings", "Errors", "Menu Text", "Selection bar", "Borders",
          "Highlights", "Files", "Default colors"}},
        {&fileColorsMenuDef, 'I', {"File Colors", "Unchanged", "Added", "Deleted", "Modified"}},
    };
    for (const Case& c : cases) {
        const MenuDef& m = *c.menu;
        std::size_t n = c.texts.size();
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(m[i].str(), c.texts[i]) << c.slot << " slot " << i;
        EXPECT_EQ(m[n].str(), std::string("-") + c.slot) << c.slot;
        for (std::size_t i = n + 1; i < m.size(); ++i)
            EXPECT_TRUE(m[i].empty()) << c.slot << " slot " << i;
        // Esc in the menu remembers its entry in the cell of its own letter.
        resetRememberedEntries();
        run(m, {0, KeyEnd, KeyEsc});
        EXPECT_EQ(rememberedEntry[static_cast<std::size_t>(c.slot - 64)], static_cast<int>(n - 1))
            << c.slot;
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
