// The real program and the real devezur in tmux: a list of descriptions imported for a real
// folder, the folder read, Add descriptions run, and the descriptions shown in the browser
// when the folder is read again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"

namespace velkor {

namespace fs = std::filesystem;

// Follows each description from a text list to the header of the browser. The importer runs first
// and must leave its files in the session folder, where the program then starts. The first update
// puts the three files in the catalogue, Add descriptions matches the list against them, and a
// second update of the same drive shows the result on row 4.
TEST(DescriptionsE2E, ImportedDescriptionsAreAddedAndShownInTheBrowser) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    TmuxSession s(80, 25);
    fs::path disk = s.folder() / "disk";
    fs::create_directories(disk);
    std::ofstream(disk / "README.TXT") << "hello\r\n";
    std::ofstream(disk / "MOON.DOC") << "phases\r\n";
    std::ofstream(disk / "OTHER.DAT") << "no description for this one\r\n";
    // The name in small letters has to match README.TXT, and the line starting with a bar carries
    // on MOON.DOC's text, so row 4 later reads "All about the moon and its phases".
    std::ofstream(s.folder() / "FILES.BBS") << "readme.txt  Read me first\n"
                                               "MOON.DOC    All about the moon\n"
                                               "            | and its phases\n";
    std::string import = "cd '" + s.folder().string() + "' && " + VELKOR_DEVEZUR +
                         " --import FILES.BBS VELK10 >/dev/null 2>&1";
    ASSERT_EQ(std::system(import.c_str()), 0);
    ASSERT_TRUE(fs::exists(s.folder() / "VELK10.NDX"));
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT"));
    ASSERT_TRUE(s.start());

    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
    ASSERT_TRUE(s.waitForScreenText("README.TXT")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();

    s.sendText("A");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for descriptions?"))
        << s.dump();
    EXPECT_EQ(s.text(16, 7, 17), "VELK10.DSC ") << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("select from close filenames")) << s.dump();
    s.sendText("N");
    // Three files were read but the list names two, so OTHER.DAT is not counted.
    ASSERT_TRUE(s.waitForText(13, "Descriptions were added to 2 files.", 20)) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();

    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK", true));
    ASSERT_TRUE(s.waitForScreenText("README.TXT")) << s.dump();
    s.sendKey("Up"); // the list read live highlights its first entry at the first key
    ASSERT_TRUE(s.waitForText(4, "All about the moon and its phases")) << s.dump();
    s.sendKey("Down");
    // Waits for row 4 to become blank, since the text of MOON.DOC may still be there just after
    // the key.
    ASSERT_TRUE(s.waitUntil([&](const auto&) {
        return s.row(4).find_first_not_of(' ') == std::string::npos;
    })) << "OTHER.DAT has none"
        << s.dump();
    s.sendKey("Down");
    ASSERT_TRUE(s.waitForText(4, "Read me first")) << s.dump();
    leaveUpdateAndQuitWithoutSaving(s);
}

} // namespace velkor
