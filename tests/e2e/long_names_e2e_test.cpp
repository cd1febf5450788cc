// The real program in tmux on a UTF-8 terminal: long names in other scripts shown as
// themselves in the browser's header and the details, and found by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

TEST(LongNamesE2E, NamesInOtherScriptsAreShownAsThemselvesAndFound) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    TmuxSession s(80, 25);
    fs::path disk = s.folder() / "disk";
    fs::create_directories(disk);
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt"; // 日本語.txt
    std::ofstream(disk / japanese) << "x\n";
    std::ofstream(disk / "README.TXT") << "r\n";
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    TestOptionFile options;
    options.showFilesWhileReading = false;
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT", options));
    ASSERT_TRUE(s.start());

    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();

    s.sendText("F");
    ASSERT_TRUE(s.waitForScreenText("Find Files")) << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("Name to find")) << s.dump();
    s.sendText("???.TXT"); // three characters of the long name, nine bytes
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("No matching volumes found")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("No matching subdirectories found")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(25, "[V],[S],[F]more")) << s.dump();
    // The one file found: its long name on the header's keyword row, as itself.
    EXPECT_NE(s.dump().find(" " + japanese), std::string::npos) << s.dump();
    EXPECT_EQ(s.screen()[5].find("README"), std::string::npos) << "no short name matched";
    s.sendKey("F9");
    ASSERT_TRUE(s.waitForScreenText("Long name = ")) << s.dump();
    EXPECT_NE(s.dump().find("Long name = " + japanese), std::string::npos) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(25, "[V],[S],[F]more")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Name to find")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Multiple copies")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    ASSERT_NO_FATAL_FAILURE(quitWithoutSaving(s));
}

} // namespace

} // namespace velkor
