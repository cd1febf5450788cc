// The real program in tmux: a catalogue read from a real tree, then Find by name, switching
// between the volume, subdirectory and file lists, and [F9] on a result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

// Builds a small tree, catalogues it as drive C and walks through the results of one search.
// writeFile makes the parent folders as needed, so the test can name files in any order. The
// pattern "*" finds everything, which gives the three lists known rows to check; after that each
// Escape goes back one level until the main menu is reached.
void writeFile(const fs::path& path, const char* text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(FindE2E, FindByNameSwitchListsAndShowDetails) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    TmuxSession s(80, 25);
    fs::path disk = s.folder() / "disk";
    writeFile(disk / "README", "hi\n");
    writeFile(disk / "README.TXT", "hello\n");
    writeFile(disk / "DOCS" / "NOTES.TXT", "n\n");
    writeFile(disk / "GAMES" / "DOOM.EXE", "doom\n");
    // This README.TXT holds 2 bytes and the one in the root 6, so the size tells them apart in the
    // file list.
    writeFile(disk / "GAMES" / "README.TXT", "r\n");
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    TestOptionFile options;
    // With no file list shown during reading, the question about the first subdirectory comes
    // next, with no browser to leave before it.
    options.showFilesWhileReading = false;
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT", options));
    ASSERT_TRUE(s.start());

    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
    ASSERT_TRUE(s.waitForScreenText("include sub-directory")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("DON'T want included")) << s.dump();
    // No to further exclusions, so GAMES is taken without a question of its own.
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();

    s.sendText("F");
    ASSERT_TRUE(s.waitForScreenText("Find Files")) << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("Name to find (wildcards *,? ok - [ESC] to quit):"))
        << s.dump();
    s.sendKey("Enter"); // the pattern "*"
    ASSERT_TRUE(s.waitForText(25, "[V],[S],[F]more")) << s.dump();
    ASSERT_TRUE(s.waitForText(5, "MYDISK", 10)) << s.dump();

    s.sendText("s");
    ASSERT_TRUE(s.waitForText(6, "\\DOCS\\", 2)) << s.dump();
    EXPECT_EQ(s.text(7, 2, 8), "\\GAMES\\");
    s.sendText("f");
    // The list keeps the files of a folder together: two from the root, then NOTES.TXT, then
    // DOOM.EXE on row 8 and the second README.TXT on row 9.
    ASSERT_TRUE(s.waitForText(8, "DOOM.EXE", 2)) << s.dump();
    // Columns 2 to 13 are 12 characters; the six blanks after README rule out README.TXT on this
    // row.
    EXPECT_EQ(s.text(5, 2, 13), "README      ");
    EXPECT_EQ(s.text(9, 2, 24), "README.TXT            2");

    // End selects the last row, and the folder in the header proves which README.TXT it is.
    s.sendKey("End");
    ASSERT_TRUE(s.waitForText(2, "MYDISK     \\GAMES\\")) << s.dump();
    s.sendKey("F9");
    ASSERT_TRUE(s.waitForText(7, "Filename = README.TXT", 1)) << s.dump();
    EXPECT_EQ(s.text(3, 1, 15), "Volume = MYDISK");
    EXPECT_EQ(s.text(5, 1, 22), "Subdirectory = \\GAMES\\");
    EXPECT_NE(s.row(25).find("Press [ESC] to continue - [F8] to modify"), std::string::npos);

    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(25, "[V],[S],[F]more")) << s.dump();
    s.sendText("V");
    ASSERT_TRUE(s.waitForText(5, "MYDISK", 10)) << s.dump();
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
