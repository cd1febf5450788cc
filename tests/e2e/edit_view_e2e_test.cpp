// The real program in tmux: [F9] while a file is edited shows it with the built-in TYPE
// outside the full screen, and Enter brings back the file's details.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"

namespace velkor {

namespace fs = std::filesystem;

// Goes from the list to a file's details, from there to editing, and out to the viewer and back.
// The same key does different work on the way: F9 in the list opens the details, while F9 during
// editing asks for the drive and shows the contents. Each step waits for text of the next screen
// before sending another key, so that no key reaches the wrong one.
TEST(EditViewE2E, TheBuiltInTypeShowsTheFileAndEnterComesBackToTheDetails) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    TmuxSession s(80, 25);
    fs::path disk = s.folder() / "disk";
    fs::create_directories(disk);
    // The name is in small letters on disk, but the program shows it as STORY.TXT.
    std::ofstream(disk / "story.txt") << "Once upon a time\nthere was a catalogue.\n";
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT"));
    ASSERT_TRUE(s.start());

    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
    ASSERT_TRUE(s.waitForScreenText("STORY.TXT")) << s.dump();
    s.sendKey("Home");
    s.sendKey("F9");
    ASSERT_TRUE(s.waitForScreenText("[F8] to modify")) << s.dump();
    s.sendKey("F8");
    ASSERT_TRUE(s.waitForScreenText("[F9] to view file")) << s.dump();
    s.sendKey("F9");
    ASSERT_TRUE(s.waitForScreenText("Which drive is it on? ")) << s.dump();
    s.sendText("c");
    ASSERT_TRUE(s.waitForScreenText("Press [ENTER] to continue")) << s.dump();
    // One copy of the screen serves the three checks, so they all judge the same moment.
    std::string shown = s.dump();
    EXPECT_NE(shown.find("Once upon a time"), std::string::npos) << shown;
    EXPECT_NE(shown.find("there was a catalogue."), std::string::npos) << shown;
    EXPECT_EQ(shown.find("VELKOR 1.0"), std::string::npos) << "the full screen is away";

    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("Filename = STORY.TXT")) << s.dump();
    EXPECT_TRUE(s.waitForScreenText("[F9] to view file")) << s.dump();
    EXPECT_NE(s.row(1).find("VELKOR 1.0"), std::string::npos) << s.dump();
    EXPECT_EQ(s.dump().find("Once upon a time"), std::string::npos) << s.dump();

    // Escape ends the editing with a question; N turns the entry down and leads back to the list,
    // whose bottom row is awaited before leaving.
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Is this correct?")) << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitForText(25, "[ESC]exit")) << s.dump();
    ASSERT_NO_FATAL_FAILURE(leaveUpdateAndQuitWithoutSaving(s));
}

} // namespace velkor
