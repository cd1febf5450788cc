// The first-run setup: detection, the questions, the default file it leads to, and the
// screen questions on their own.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/keys.h"
#include "platform/terminal/display_adapter.h"
#include "shell/first_run_setup.h"
#include "shell/option_file.h"
#include "shell/options.h"
#include "support/program_test.h"
#include "support/temp_tree.h"
#include "ui/colors.h"
#include "ui/frame.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

// Both questions are searched for in the text of the screen, so they must match it to the letter.
// The trailing space counts as well: LinesAreEditedRightAfterTheQuestion finds the input field by
// the length of linesQuestion.
constexpr char directWrites[] =
    "Do you have an IBM or compatible that allows direct memory writes? ";
constexpr char linesQuestion[] =
    "How many lines do you want to display on one CRT screen (25,43 or 50)? ";

// Splits an option file at CR LF. A lone LF stays inside its line and so makes the comparison with
// the expected lines fail. The last line has to end in CR LF as well; if it does not, the failure
// is recorded and the lines found so far are still returned.
std::vector<std::string> fileLines(const fs::path& p) {
    std::string text = fileBytes(p);
    std::vector<std::string> lines;
    std::size_t start = 0, at;
    while ((at = text.find("\r\n", start)) != std::string::npos) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

} // namespace

// Feeds the setup with queued keys and keeps a copy of the screen from just before each key is
// read. A test can then check which question was showing when a given answer was taken. The option
// file name is relative, so it resolves in the temporary folder.
class FirstRunSetupTest : public ProgramTest {
  protected:
    void SetUp() override {
        // The base class has to be set up first, since the lines below change the shell, the
        // screen and the terminal it prepares.
        ProgramTest::SetUp();
        shell.optionFileName = "VELK.OPT";
        drawScreenFrame();
        // Every screen the user answers on, by the number of the key read.
        term().beforeKey = [this](int) {
            std::string s;
            for (int row = 1; row <= screen.rows; ++row)
                s += screenRow(row) + "\n";
            screens.push_back(s);
        };
    }
    // The key is counted from 0. If fewer keys were read than expected the answer is false, so the
    // test fails instead of reading past the end of screens.
    bool shownAt(std::size_t key, std::string_view text) const {
        return key < screens.size() && screens[key].find(text) != std::string::npos;
    }
    // The order of these members matters. They are built from top to bottom, with folder taken
    // from tree and inFolder from folder, and destroyed in reverse, so inFolder is gone before
    // tree.
    TempTree tree;
    fs::path folder = tree.root();
    CurrentFolder inFolder{folder};
    std::vector<std::string> screens;
};

TEST_F(FirstRunSetupTest, DetectionFollowsTheTerminal) {
    struct Case {
        // With colour, 24 or 25 rows give 2, 43 and 49 give 3, and 50 and 60 give 9. With 2 or 0
        // colours the result is 7 even at 50 rows. A terminal with 0 rows counts as not detected
        // and gives -2.
        int rows, colors, code;
    } cases[] = {{25, 256, 2}, {24, 8, 2}, {43, 256, 3}, {49, 16, 3}, {50, 256, 9},
                 {60, 8, 9},   {25, 2, 7}, {50, 0, 7},   {0, 256, -2}};
    for (const Case& c : cases) {
        term().rows = c.rows;
        term().colors = c.colors;
        EXPECT_EQ(detectDisplayAdapter(), c.code) << c.rows << " rows, " << c.colors;
    }
}

TEST_F(FirstRunSetupTest, MissingFileEscRunsTheSetupAndWritesTheDefaultFile) {
    term().key(KeyEsc);   // the warning
    term().type("y");     // direct memory writes
    term().type("Y");     // is this correct
    term().key(KeyEnter); // read the catalog at start-up: the default, No without one
    readOptionFile();
    // A key left in the queue would mean that a question was skipped. This check and the count of
    // screens together pin the dialogue to exactly four keys.
    EXPECT_TRUE(term().keys.empty());
    ASSERT_EQ(screens.size(), 4u);
    // The warning on working-window row 2 (screen row 3).
    EXPECT_NE(screens[0].find("Could not open VELK.OPT - [ESC] to create default file."),
              std::string::npos);
    EXPECT_TRUE(shownAt(1, directWrites)) << screens[1];
    // The confirmation: column 20 of working-window row 12, the question on row 14.
    std::string third = screens[2];
    std::vector<std::string> rows;
    std::stringstream split(third);
    for (std::string line; std::getline(split, line);)
        rows.push_back(line);
    // rows counts from 0, so rows[12] is screen row 13, which is row 12 of the working window. In
    // the same way offset 19 is column 20, and 43 is the length of the expected sentence.
    EXPECT_EQ(rows[12].substr(19, 43), "This program will display 25 lines in Color");
    EXPECT_NE(rows[14].find("Is this correct? "), std::string::npos);
    EXPECT_NE(screenRowText(25).find("Creating default configuration file VELK.OPT"),
              std::string::npos);

    // The adapter code 2, text mode 3 and 25 lines are the seventh to ninth lines of the file. The
    // 26th is TRUE here after "y" to direct memory writes, and FALSE in the 50-line test below
    // after "N".
    std::vector<std::string> expected = {
        "VELK.CAT", "VELK10.DSC", "COMMAND.COM", "V U r f", "V S",   "Fs d L V T", "2",    "3",
        "25",       "113",        "56",          "40",      "79",    "30",         "23",   "207",
        "30",       "63",         "30",          "113",     "200",   "5",          "500",  "200",
        "FALSE",    "TRUE",       "FALSE",       "FALSE",   "TRUE",  "TRUE",       "TRUE", "TRUE",
        "TRUE",     "TRUE",       "TRUE",        "FALSE",   "FALSE", "FALSE",      "TRUE"};
    EXPECT_EQ(fileLines(folder / "VELK.OPT"), expected);
}

TEST_F(FirstRunSetupTest, VgaConfirmedGivesThe50LineFileWithTheThirdColours) {
    term().rows = 50;
    // COMSPEC has to be in place before setDefaultOptions runs, because the third line of the file
    // is expected to hold its value.
    tp->environment.vars["COMSPEC"] = "C:\\COMMAND.COM";
    setDefaultOptions();
    term().key(KeyEsc);
    // N refuses direct memory writes, Y confirms the detected screen and Enter takes the default
    // for the catalog. With Esc as key 0, the confirmation is on the screen before key 2.
    term().type("NY\r");
    readOptionFile();
    EXPECT_TRUE(shownAt(2, "This program will display 50 lines in Color"));
    EXPECT_EQ(screen.rows, 50);
    std::vector<std::string> expected = {"VELK.CAT", "VELK10.DSC", "C:\\COMMAND.COM",
                                         "V U r f",  "V S",        "Fs d L V T",
                                         "9",        "259",        "50",
                                         "113",      "48",         "47",
                                         "79",       "31",         "30",
                                         "207",      "158",        "63",
                                         "30",       "113",        "200",
                                         "5",        "500",        "200",
                                         "FALSE",    "FALSE",      "FALSE",
                                         "FALSE",    "TRUE",       "TRUE",
                                         "TRUE",     "TRUE",       "TRUE",
                                         "TRUE",     "TRUE",       "FALSE",
                                         "FALSE",    "FALSE",      "TRUE"};
    EXPECT_EQ(fileLines(folder / "VELK.OPT"), expected);
}

TEST_F(FirstRunSetupTest, AdapterCodesSetTheirScreenOptions) {
    struct Case {
        int rows, colors;
        const char* confirmation;
        int textMode;
        int lines;
    } cases[] = {
        {43, 256, "This program will display 43 lines in Color", 259, 43},
        {25, 2, "This program will display 25 lines in Black and White", 7, 25},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh program state with an empty list of screens; otherwise the
        // indexes used below would count the keys of earlier cases too.
        resetProgram();
        drawScreenFrame();
        screens.clear();
        term().rows = c.rows;
        term().colors = c.colors;
        term().type("YY\r");
        firstRunSetup();
        // firstRunSetup is called directly here, so there is no warning to answer with Esc and the
        // confirmation is already up before key 1.
        EXPECT_TRUE(shownAt(1, c.confirmation)) << c.confirmation;
        EXPECT_EQ(options.textMode, c.textMode) << c.confirmation;
        EXPECT_EQ(options.screenLines, c.lines) << c.confirmation;
        EXPECT_TRUE(options.directVideo);
    }
    // Monochrome text mode 7 selects the monochrome colours.
    EXPECT_EQ(options.colorTable, MonochromeColors);
}

TEST_F(FirstRunSetupTest, ByHandWith43LinesTheConfirmationSaysColorAndTheFlagIsSetOnce) {
    term().rows = 0;       // nothing detected: the screen questions come first
    // The lines are typed as separate keys, so this string supplies keys 0 to 4. The second
    // question about direct writes then takes key 5, and the confirmation is on screen before key
    // 6.
    term().type("YY43\r"); // direct writes, colour display, 43 lines
    term().type("NY");     // direct writes asked again, then confirmed
    term().key(KeyEnter);  // read the catalog at start-up
    firstRunSetup();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(shownAt(1, "Do you have a color display? "));
    EXPECT_TRUE(shownAt(2, linesQuestion));
    EXPECT_TRUE(shownAt(6, "This program will display 43 lines in Color")) << screens[6];
    EXPECT_EQ(options.graphicsDriver, -2);
    // 259 is text mode 3 plus 256 for the smaller font. Adding the 256 a second time would give
    // 515.
    EXPECT_EQ(options.textMode, 259);
    EXPECT_EQ(options.screenLines, 43);
    // Direct writes were answered Y first and N the second time, and the later answer is the one
    // that counts.
    EXPECT_FALSE(options.directVideo);
    EXPECT_EQ(options.colorTable, ThirdColors);
    EXPECT_EQ(screen.rows, 43);
}

TEST_F(FirstRunSetupTest, NotConfirmedAsksTheScreenQuestions) {
    // The screen is detected here, so the confirmation comes first and its N leads to the screen
    // questions. After those no second confirmation is asked, unlike when nothing was detected:
    // the last Enter already answers the catalog question.
    term().type("YN");  // direct writes; not correct
    term().type("NNN"); // direct writes; no colour display; no colour card
    term().type("\r");  // 25 lines as shown
    term().type("\r");  // read the catalog at start-up
    firstRunSetup();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(options.textMode, 7);
    EXPECT_EQ(options.colorTable, MonochromeColors);
    EXPECT_FALSE(options.directVideo);
}

TEST_F(FirstRunSetupTest, ReadingTheCatalogueAtStartUpIsYesByDefaultWhenThereIsOne) {
    struct Case {
        bool catalogueThere;
        const char* answer;
        bool reads;
    } cases[] = {
        {true, "\r", true}, {false, "\r", false}, {true, "n", false},
        {false, "y", true}, {true, "x\r", true},
    };
    for (const Case& c : cases) {
        resetProgram();
        drawScreenFrame();
        screens.clear();
        // The folder is shared by all cases, so a catalog left by an earlier one has to go first.
        // Removing a file that does not exist is not an error for fs::remove.
        fs::remove(folder / "VELK.CAT");
        if (c.catalogueThere)
            writeFile((folder / "VELK.CAT").string(), "V");
        term().type("YY"); // direct writes; this is correct
        term().type(c.answer);
        firstRunSetup();
        EXPECT_TRUE(term().keys.empty()) << c.answer;
        EXPECT_EQ(options.loadCatalogAtStartup, c.reads) << c.catalogueThere << c.answer;
        EXPECT_TRUE(shownAt(2, "Do you want to read the catalog VELK.CAT at start-up? "))
            << screens[2];
        EXPECT_TRUE(
            shownAt(2, c.catalogueThere ? "Press [ENTER] for Yes" : "Press [ENTER] for No"));
    }
}

TEST_F(FirstRunSetupTest, ScreenQuestions) {
    struct Case {
        const char* name;
        std::string keys;
        int lines;
        int textMode;
    } cases[] = {
        {"10 gives 25", "YY10\r", 25, 3},
        {"50 is taken", "YY50\r", 50, 259},
        {"43 adds the font flag", "YY43\r", 43, 259},
        {"51 asks again", "YY51\r\r", 25, 3},
        {"300 asks again", "YY30043\r", 43, 259},
        {"blank asks again", "YY \r14\r", 14, 3},
        {"not an integer asks again", "YY1.5\r", 25, 3},
        {"negative gives 25", "YY-5\r", 25, 3},
        {"Esc keeps the lines", "YY9\x1b", 25, 3},
        {"colour card, monochrome screen", "YNY\r", 25, 2},
        {"monochrome", "YNN43\r", 43, 263},
    };
    for (const Case& c : cases) {
        resetProgram();
        screens.clear();
        // Keys that a failed case did not use would otherwise answer the questions of the next
        // one.
        term().keys.clear();
        term().type(c.keys);
        askScreenSetup();
        EXPECT_TRUE(term().keys.empty()) << c.name;
        EXPECT_EQ(options.screenLines, c.lines) << c.name;
        EXPECT_EQ(options.textMode, c.textMode) << c.name;
        // The division drops the remainder: 25 lines give row 12 and 43 give row 21.
        EXPECT_EQ(shell.middleRow, c.lines / 2) << c.name;
        EXPECT_EQ(screen.rows, c.lines) << c.name;
        EXPECT_TRUE(options.directVideo) << c.name;
    }
}

TEST_F(FirstRunSetupTest, LinesAreEditedRightAfterTheQuestion) {
    options.screenLines = 43;
    term().type("YY");
    std::string row;
    int column = 0;
    // This replaces the hook of the fixture, so screens stays empty in this test. Keys are
    // numbered from 0, so key 2 is the first one read after the two Y answers, when the field is
    // shown but not yet edited.
    term().beforeKey = [&](int n) {
        if (n == 2) {
            row = windowRow(12);
            column = cursorColumn();
        }
    };
    term().type("\r");
    askScreenSetup();
    std::string q = linesQuestion;
    std::size_t at = row.find(q);
    ASSERT_NE(at, std::string::npos) << row;
    // The current value is shown right-aligned in the three-character field, hence the space
    // before 43. Enter then accepts it unchanged, and the mode still gets its 256 for a screen of
    // 43 lines.
    EXPECT_EQ(row.substr(at + q.size(), 3), " 43");
    EXPECT_EQ(column, static_cast<int>(at + q.size()) + 1);
    EXPECT_EQ(options.screenLines, 43);
    EXPECT_EQ(options.textMode, 259);
}

} // namespace velkor
