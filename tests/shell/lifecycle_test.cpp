// Start-up, the main menu dispatch, the exit sequence, the end and the fatal path.
#include <filesystem>
#include <new>
#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "catalog/catalog.h"
#include "shell/lifecycle.h"
#include "support/option_file_writer.h"
#include "support/program_test.h"
#include "support/temp_tree.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/menus.h"

namespace velkor {

// Start-up reads its option file: every test runs in a folder that holds VELK.OPT and
// OTHER.OPT.
class LifecycleTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(writeTestOptionFile(folder / "VELK.OPT"));
        ASSERT_TRUE(writeTestOptionFile(folder / "OTHER.OPT"));
    }
    TempTree tree;
    std::filesystem::path folder = tree.root();
    CurrentFolder inFolder{folder};
};

TEST_F(LifecycleTest, PrintFileNameComesFromTheCatalogueName) {
    struct Case {
        const char* catalog;
        const char* print;
    } cases[] = {{"VELK.CAT", "VELK.PRN"},
                 {"DISKS", "DISKS.PRN"},
                 {"A.B.CAT", "A.PRN"},
                 {"C:\\CAT\\X.CAT", "C:\\CAT\\X.PRN"}};
    for (const Case& c : cases)
        EXPECT_EQ(printFileNameFor(c.catalog), c.print) << c.catalog;
}

TEST_F(LifecycleTest, StartUpTakesTheFirstArgumentAsOptionFile) {
    tp->environment.args = {"OTHER.OPT", "ignored"};
    term().type("\r");
    startUp();
    EXPECT_EQ(shell.optionFileName, std::string_view("OTHER.OPT"));
    EXPECT_FALSE(shell.catalogChanged);
    EXPECT_EQ(shell.middleRow, options.screenLines / 2);
    EXPECT_EQ(shell.printFileName, std::string_view("VELK.PRN"));
    EXPECT_GE(shell.lastDriveLetter, 'A');
}

TEST_F(LifecycleTest, StartUpWithoutArgumentsUsesVelkOpt) {
    term().type("\r");
    startUp();
    EXPECT_EQ(shell.optionFileName, std::string_view("VELK.OPT"));
}

TEST_F(LifecycleTest, StartUpTakesRowsAndTextModeFromTheOptionsAndTheLastDriveFromTheDrives) {
    TestOptionFile values;
    values.screenLines = 43;
    values.textMode = 7;
    ASSERT_TRUE(writeTestOptionFile(folder / "VELK.OPT", values));
    tp->drives.roots = {{'C', folder.string()}, {'E', folder.string()}};
    term().type("\r");
    std::string status;
    int shownRows = 0, shownMode = 0;
    term().beforeKey = [&](int) {
        status = screenText(43, 29, 53);
        shownRows = term().last.rows;
        shownMode = term().last.textMode;
    };
    startUp();
    EXPECT_EQ(shell.middleRow, 21);
    EXPECT_EQ(screen.rows, 43);
    EXPECT_EQ(shownRows, 43);
    EXPECT_EQ(shownMode, 7);
    EXPECT_EQ(status, "Press [ENTER] to continue"); // the title's status on the last row
    EXPECT_EQ(shell.lastDriveLetter, 'E');          // five drives, A: to E:
}

TEST_F(LifecycleTest, TitleScreenWaitsForEnterWithItsStatus) {
    term().type("x\x1b\r");
    std::string status, rows;
    term().beforeKey = [&](int) {
        status = screenText(25, 29, 53);
        rows = screenRow(2) + screenRow(6);
    };
    startUp();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(status, "Press [ENTER] to continue");
    // Block letters on working-window rows 1 and 5, drawn in box characters.
    EXPECT_NE(rows.find(static_cast<char>(186)), std::string::npos);
    EXPECT_NE(rows.find(static_cast<char>(200)), std::string::npos);
}

TEST_F(LifecycleTest, OnlyUpdateModifyDeleteAndAddSetTheChangedFlag) {
    struct Case {
        char key;
        bool sets;
        const char* answers = ""; // what the operation itself reads
    } cases[] = {{'U', true, "\x1b"}, {'M', true},  {'D', true},  {'A', true},
                 {'L', false},        {'F', false}, {'O', false}, {'R', false, "\x1b"},
                 {'S', false, "\r"},  {'I', false}};
    for (const Case& c : cases) {
        shell.catalogChanged = false;
        term().keys.clear();
        term().key(c.key);
        term().type(c.answers);
        term().key(KeyEsc);
        term().type("Y");
        runMainMenu();
        EXPECT_EQ(shell.catalogChanged, c.sets) << c.key;
    }
}

TEST_F(LifecycleTest, QuitQuestionAcceptsOnlyYOrNAndNKeepsTheEntry) {
    term().extended(KeyDown);
    term().extended(KeyDown);
    term().key(KeyEsc);    // leave on "Delete entries"
    term().type("x\x1bN"); // neither x nor Esc answers
    term().key(KeyEnter);  // reopened on entry 3: runs Delete, then the menu comes back
    term().key(KeyEsc);
    term().type("Y");
    std::string question;
    term().beforeKey = [&](int n) {
        if (n == 5)
            question = screenRow(13);
    };
    runMainMenu();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_NE(question.find("Do you really want to quit VELKOR? "), std::string::npos) << question;
    EXPECT_TRUE(shell.catalogChanged); // Delete ran
    EXPECT_EQ(rememberedEntry[1], 3);
}

TEST_F(LifecycleTest, ExitSequenceAsksNothingForAnEmptyCatalogue) {
    shell.catalogChanged = true;
    exitSequence(); // no key scripted: a question would throw
}

TEST_F(LifecycleTest, EndProgramRestoresTheTerminalAndExitsWith0) {
    drawScreenFrame();
    try {
        endProgram();
        FAIL() << "endProgram returned";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_TRUE(term().ended);
    EXPECT_EQ(screenRow(1), std::string(80, ' '));
    EXPECT_EQ(screenAttrAt(1, 1), 0x07);
}

TEST_F(LifecycleTest, FatalErrorShowsTheMessageInTheErrorColourAndEndsWithoutAQuestion) {
    std::string middle;
    std::uint8_t attr = 0;
    sound().beforeTone = [&](int hz) {
        if (hz == options.errorFrequency) {
            middle = windowRow(shell.middleRow);
            attr = screenAttrAt(40, shell.middleRow + 1);
        }
    };
    int code = -1;
    try {
        fatalError("Disk on fire");
    } catch (const ProgramEnded& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(middle.substr(33, 12), "Disk on fire");
    EXPECT_EQ(attr, color(ErrorText));
}

TEST_F(LifecycleTest, OutOfMemoryEndsInTheFatalPath) {
    installOutOfMemoryHook();
    std::new_handler h = std::get_new_handler();
    ASSERT_NE(h, nullptr);
    std::string middle;
    sound().beforeTone = [&](int) { middle = windowRow(shell.middleRow); };
    EXPECT_THROW(h(), ProgramEnded);
    std::set_new_handler(nullptr);
    EXPECT_NE(middle.find("Not enough memory available"), std::string::npos);
}

TEST_F(LifecycleTest, ExitSequenceOffersToSaveAChangedCatalogueWithVolumes) {
    createVolume("WORK");
    shell.catalogChanged = true;
    term().type("n");
    std::string question;
    term().beforeKey = [&](int) { question = windowRow(shell.middleRow); };
    exitSequence();
    EXPECT_NE(question.find("Do you want to save this catalog? "), std::string::npos) << question;
    // Unchanged: no question at all.
    shell.catalogChanged = false;
    exitSequence();
}

TEST_F(LifecycleTest, FatalErrorOffersToSaveWhatWasCompleted) {
    createVolume("WORK");
    term().type("xN");
    std::string question;
    term().beforeKey = [&](int) { question = windowRow(shell.middleRow + 2); };
    EXPECT_THROW(fatalError("Error reading VELK.OPT"), ProgramEnded);
    EXPECT_TRUE(term().keys.empty());
    EXPECT_NE(
        question.find("Would you like to save what you have completed so far before I quit? "),
        std::string::npos)
        << question;
}

TEST_F(LifecycleTest, StartUpRepairsUnreadableColoursBeforeTheTitleAndResetsTheMenus) {
    TestOptionFile values;
    values.colorTable[UnchangedFile] = 0x77; // grey on grey
    values.colorTable[ModifiedFile] = 0x88;  // the blink bit is part of the high nibble
    values.colorTable[AddedFile] = 0xF7;     // nibbles F and 7 differ: kept
    values.colorTable[NormalText] = 0x11;
    values.colorTable[Highlight] = 0x1E;
    ASSERT_TRUE(writeTestOptionFile(folder / "VELK.OPT", values));
    rememberedEntry.fill(5);
    term().type("\r");
    std::uint8_t titleWindow = 0, titleLetters = 0;
    term().beforeKey = [&](int) {
        titleWindow = screenAttrAt(5, 12);
        std::string row = screenRow(2);
        titleLetters = screenAttrAt(static_cast<int>(row.find(DoubleVertical)) + 1, 2);
    };
    startUp();
    EXPECT_EQ(options.colorTable[UnchangedFile], 0x8F);
    EXPECT_EQ(options.colorTable[ModifiedFile], 0x8F);
    EXPECT_EQ(options.colorTable[AddedFile], 0xF7);
    EXPECT_EQ(options.colorTable[NormalText], 0x8F);
    EXPECT_EQ(options.colorTable[DeletedFile], 0x4F);
    EXPECT_EQ(titleWindow, 0x8F);
    EXPECT_EQ(titleLetters, 0x1E);
    for (int slot = 1; slot <= 9; ++slot)
        EXPECT_EQ(rememberedEntry[static_cast<std::size_t>(slot)], 1) << slot;
}

TEST_F(LifecycleTest, EndProgramRestoresTheTextModeAttributeAndCursorFoundAtStart) {
    screen.startTextMode = 7;
    screen.startAttribute = 0x07;
    screen.textMode = 3;
    drawScreenFrame();
    setAttribute(0x4F);
    EXPECT_THROW(endProgram(), ProgramEnded);
    EXPECT_EQ(term().last.textMode, 7);
    EXPECT_TRUE(term().last.cursorVisible);
    EXPECT_EQ(screenAttrAt(40, 25), 0x07);
    EXPECT_EQ(screenRow(25), std::string(80, ' '));
}

TEST_F(LifecycleTest, FatalErrorSoundsWithNormalTextSetAgain) {
    setAttribute(0x4F);
    std::uint8_t atTone = 0;
    sound().beforeTone = [&](int) { atTone = textAttribute(); };
    EXPECT_THROW(fatalError("Disk on fire"), ProgramEnded);
    EXPECT_EQ(atTone, color(NormalText));
}

TEST_F(LifecycleTest, MemoryRunningOutAgainOnTheFatalPathStillEndsInOrder) {
    createVolume("WORK");
    installOutOfMemoryHook();
    std::new_handler h = std::get_new_handler();
    ASSERT_NE(h, nullptr);
    term().type("N");
    std::new_handler again = nullptr;
    term().beforeKey = [&](int) {
        // The save question is up: a second allocation fails.
        again = std::get_new_handler();
        if (again)
            again();
    };
    int code = -1;
    try {
        h();
    } catch (const ProgramEnded& e) {
        code = e.code;
    }
    std::set_new_handler(nullptr);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(term().keys.size(), 1u); // ended before the answer was read
    EXPECT_TRUE(term().ended);
}

} // namespace velkor
