// A file list open in the real program while the terminal is made shorter: Esc at the size
// notice, and every row of the list, the counter and the status line where they belong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"
#include "ui/boxes.h"

namespace velkor {

TEST(ResizeE2E, AnOpenFileListTakesTheRowsChosenAtTheSizeNotice) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    TmuxSession s(80, 25);
    std::filesystem::path disk = s.folder() / "disk";
    std::filesystem::create_directories(disk);
    for (int i = 100; i < 220; ++i)
        std::ofstream(disk / std::string(1, 'f').append(std::to_string(i)).append(".txt")) << "x";
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT"));
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << " = LIST\n";
    ASSERT_TRUE(s.start());
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    s.sendText("U");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendText("C");
    ASSERT_TRUE(s.waitForScreenText("Do you want to change it?")) << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitForText(5, "F100.TXT", 2)) << s.dump();
    ASSERT_TRUE(s.waitForText(24, "      1/120  1/3", 57)) << s.dump();
    // The cursor on entry 40: column 3 of the first page.
    for (int i = 0; i < 2; ++i)
        s.sendKey("Right");
    s.sendKey("Down");
    ASSERT_TRUE(s.waitForText(24, "     40/120", 57)) << s.dump();

    s.resize(80, 22);
    ASSERT_TRUE(s.waitForScreenText("press [ESC] to use 22 rows")) << s.dump();
    s.sendKey("Escape");
    // 16 rows a column now: still page 1 of 3 (48 entries a page), the cursor on entry 40.
    ASSERT_TRUE(s.waitForText(21, "     40/120  1/3", 57)) << s.dump();
    EXPECT_EQ(s.text(5, 2, 9), "F100.TXT") << s.dump();
    EXPECT_EQ(s.text(20, 2, 9), "F115.TXT") << s.dump();
    EXPECT_EQ(s.text(5, 28, 35), "F116.TXT") << s.dump();
    EXPECT_EQ(s.text(20, 54, 61), "F147.TXT") << s.dump();
    EXPECT_NE(s.row(22).find("[ESC]exit"), std::string::npos) << s.dump();
    EXPECT_EQ(s.text(22, 2, 2), std::string(1, DoubleHorizontal)) << s.dump();
    EXPECT_EQ(s.text(1, 2, 2), std::string(1, DoubleHorizontal)) << s.dump();
    s.sendKey("PageDown");
    ASSERT_TRUE(s.waitForText(21, "     49/120  2/3", 57)) << s.dump();
    EXPECT_EQ(s.text(5, 2, 9), "F148.TXT") << s.dump();
    ASSERT_NO_FATAL_FAILURE(leaveUpdateAndQuitWithoutSaving(s));
}

// Fewer rows taken at the size notice are not kept for the rest of the run: a terminal
// made taller again gets the screen of the rows the options ask for.
TEST(ResizeE2E, ATerminalMadeTallerAgainGetsItsRowsBack) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    TmuxSession s(80, 25);
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT"));
    ASSERT_TRUE(s.start());
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    s.resize(80, 14);
    ASSERT_TRUE(s.waitForScreenText("press [ESC] to use 14 rows")) << s.dump();
    s.sendKey("Escape");
    // The bottom border on the last row of the screen.
    auto borderOn = [](int row) {
        return [row](const std::vector<std::string>& rows) {
            return static_cast<int>(rows.size()) >= row &&
                   rows[static_cast<std::size_t>(row - 1)].substr(1, 1) ==
                       std::string(1, DoubleHorizontal);
        };
    };
    ASSERT_TRUE(s.waitUntil(borderOn(14))) << s.dump();
    s.resize(80, 25);
    // The bottom border goes down to row 25 with the next screen.
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("really want to quit")) << s.dump();
    EXPECT_TRUE(s.waitUntil(borderOn(25))) << s.dump();
    EXPECT_NE(s.row(13).find("really want to quit"), std::string::npos) << s.dump();
    s.sendText("Y"); // nothing changed: no save is offered
    EXPECT_EQ(s.waitForExit(), 0) << s.dump();
}

} // namespace velkor
