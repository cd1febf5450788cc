// The real program in tmux: colours and line formats changed in the Options menu, made
// permanent and in effect at the next start; the information pages over a real catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

// Cuts the text at each CR LF and leaves out whatever follows the last one, so "a\r\nb\r\n" gives
// two lines and no empty third. A file that can't be opened gives no lines.
std::vector<std::string> fileLines(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> lines;
    std::size_t start = 0, at;
    while ((at = text.find("\r\n", start)) != std::string::npos) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    return lines;
}

// SetUp makes the session but doesn't start the program, because each test first has to put its
// own option file, and perhaps a drive file, into the session's folder.
class OptionsE2E : public ::testing::Test {
  protected:
    // A skip here keeps the test body from running, so no test meets the empty session pointer.
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
        session = std::make_unique<TmuxSession>(80, 25);
    }
    // Works from the main menu and only sends the answer; the caller waits for the exit code. A
    // failed ASSERT leaves just this function, so calls are wrapped in ASSERT_NO_FATAL_FAILURE. It
    // expects no question about saving, so it suits only an unmodified catalogue.
    void quit(TmuxSession& s) {
        ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
        s.sendKey("Escape");
        ASSERT_TRUE(s.waitForScreenText("Do you really want to quit VELKOR? ")) << s.dump();
        s.sendText("Y");
    }
    std::unique_ptr<TmuxSession> session;
};

// The look of a cell of the working window that nothing is written on.
TmuxCellStyle workingWindowCell(TmuxSession& s) {
    // The indexes count from 0: this is screen row 22, column 3.
    return s.styles()[21][2];
}

// Cells are compared with each other and not with fixed values, so the tests needn't know how tmux
// reports a given colour.
bool sameColours(const TmuxCellStyle& a, const TmuxCellStyle& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink &&
           a.reverse == b.reverse;
}

// Changes one colour and two of the three line formats, then checks them in three places: on the
// screen at once, in the saved option file, and in a second program started with a copy of that
// file.
TEST_F(OptionsE2E, ColoursAndFormatsMadePermanentAreInEffectAtTheNextStart) {
    TmuxSession& s = *session;
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT"));
    ASSERT_TRUE(s.start());
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    // Taken before the change, as the only measure of whether the redraw has happened.
    TmuxCellStyle before = workingWindowCell(s);

    // Options > Colors > Normal Text: one cell to the right of 71h, Enter.
    s.sendText("O");
    ASSERT_TRUE(s.waitForText(6, "Options")) << s.dump();
    s.sendText("C");
    ASSERT_TRUE(s.waitForText(6, "Colors")) << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("This is normal text")) << s.dump();
    s.sendKey("Right");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(6, "Colors")) << s.dump();
    // The screen is redrawn in the new colour at once.
    ASSERT_TRUE(s.waitUntil([&](const auto&) {
        return !sameColours(workingWindowCell(s), before);
    })) << s.dump();
    // Read only after the wait has seen a difference, so it holds the new colour; the second
    // program is compared with it.
    TmuxCellStyle after = workingWindowCell(s);
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(6, "Options")) << s.dump();

    // Printer format: the volume and file formats changed, the subdirectory one kept.
    s.sendText("P");
    ASSERT_TRUE(s.waitForScreenText("Choose a format for printing:")) << s.dump();
    s.sendText("V f");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(25, "Is this correct?")) << s.dump();
    // Row 3 shows a sample line for the format just typed, before the question is answered.
    EXPECT_EQ(s.text(3, 1, 20), "Volume name |----Fre") << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForText(3, "Volume name Subdirectory name")) << s.dump();
    // Enter without typing keeps the format on offer, which the file must then show as "V S".
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(25, "Is this correct?")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForText(3, "Filename.ext|----Size")) << s.dump();
    s.sendText("F s");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(25, "Is this correct?")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForText(6, "Options")) << s.dump();

    s.sendKey("Escape");
    // The question comes on leaving Options and covers the colour and the formats together.
    ASSERT_TRUE(s.waitForScreenText("Should these changes be made permanent? ")) << s.dump();
    s.sendText("Y");
    ASSERT_NO_FATAL_FAILURE(quit(s));
    ASSERT_EQ(s.waitForExit(), 0);

    std::vector<std::string> lines = fileLines(s.folder() / "VELK.OPT");
    // The program writes 39 lines, one more than the 38 that writeTestOptionFile puts in the file
    // by default.
    ASSERT_EQ(lines.size(), 39u);
    // The indexes count from 0, so the three formats are the fourth to sixth lines of the file.
    EXPECT_EQ(lines[3], "V f");
    EXPECT_EQ(lines[4], "V S");
    EXPECT_EQ(lines[5], "F s");
    EXPECT_EQ(lines[19], "114"); // NormalText 72h

    // The next start: the new colour at once, the formats on the information page.
    TmuxSession again(80, 25);
    fs::copy_file(s.folder() / "VELK.OPT", again.folder() / "VELK.OPT");
    ASSERT_TRUE(again.start());
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(again));
    EXPECT_TRUE(sameColours(workingWindowCell(again), after)) << again.dump();
    again.sendText("I");
    ASSERT_TRUE(again.waitForText(2, "Information page 1 of 2")) << again.dump();
    EXPECT_EQ(again.text(21, 1, 22), "Volume line format V f");
    EXPECT_EQ(again.text(22, 1, 22), "Subdir line format V S");
    EXPECT_EQ(again.text(23, 1, 22), "File   line format F s");
    again.sendKey("Escape");
    ASSERT_NO_FATAL_FAILURE(quit(again));
    EXPECT_EQ(again.waitForExit(), 0);
}

// Looks at the information pages before and after an update: first for the modified state, then
// for counts that must agree with the small tree built here.
TEST_F(OptionsE2E, InformationPagesOverARealCatalogue) {
    TmuxSession& s = *session;
    fs::path disk = s.folder() / "disk";
    fs::path deep = disk / "DIRONE" / "DIRTWO" / "DIRTHREE"; // \DIRONE\DIRTWO\DIRTHREE\: 24
    fs::create_directories(deep);
    std::ofstream(disk / "ONE.TXT") << "1";
    std::ofstream(disk / "TWO.TXT") << "2";
    std::ofstream(deep / "THREE.TXT") << "3";
    // Gives the program the folder as drive C, which is also the last letter in the range of
    // drives checked below.
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    TestOptionFile values;
    // With the file display off, the update goes straight back to "Which drive", with no list to
    // leave first.
    values.showFilesWhileReading = false;
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT", values));
    ASSERT_TRUE(s.start());
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));

    // Right after start-up the catalogue is not modified.
    s.sendText("I");
    ASSERT_TRUE(s.waitForText(2, "Information page 1 of 2")) << s.dump();
    EXPECT_EQ(s.text(16, 1, 30), "You have not modified VELK.CAT");
    EXPECT_EQ(s.text(15, 1, 31), "You have drives 'A' through 'C'");
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();

    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
    ASSERT_TRUE(s.waitForScreenText("include sub-directory")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("DON'T want included")) << s.dump();
    // N names no subdirectory to leave out, so the whole chain down to DIRTHREE is read.
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();

    s.sendText("I");
    ASSERT_TRUE(s.waitForText(2, "Information page 1 of 2")) << s.dump();
    EXPECT_EQ(s.text(16, 1, 26), "You have modified VELK.CAT");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(2, "Information page 2 of 2")) << s.dump();
    // A volume, four subdirectories (one with a path tail) and three files: 9 records.
    EXPECT_EQ(s.text(4, 1, 33), "        9 records are in use and ") << s.dump();
    EXPECT_EQ(s.text(7, 1, 17), "        1 volumes");
    EXPECT_EQ(s.text(8, 1, 24), "        4 subdirectories");
    EXPECT_EQ(s.text(9, 1, 15), "        3 files");
    EXPECT_EQ(s.text(10, 1, 34), "        0 files inside other files");
    EXPECT_EQ(s.text(14, 1, 35), "        3 files don't have keywords");
    EXPECT_EQ(s.text(19, 1, 39), "        3 files don't have descriptions");
    ASSERT_TRUE(s.waitForText(25, "Press [ENTER] to continue")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    // The update has modified the catalogue, so the fixture's own quit wouldn't do here.
    ASSERT_NO_FATAL_FAILURE(quitWithoutSaving(s));
}

} // namespace

} // namespace velkor
