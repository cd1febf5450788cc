// The real program in tmux: extended keys at the questions of Update entries are one key each,
// never the letter of their second code (F9 is 0 and 67, "C"; Ins is 0 and 82, "R").
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "catalog/catalog_file_support.h"
#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives the program time to act on a key; then the screen still asks what it asked.
void settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

} // namespace

TEST(UpdateKeysE2E, F9AtTheDriveQuestionAndInsAtUpdateOrReplaceDoNothing) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    TmuxSession s(80, 25);
    fs::path disk = s.folder() / "disk";
    fs::create_directories(disk);
    std::ofstream(disk / "a.txt") << "aaaa";
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    const std::string note = "Written by hand, kept by every update  ";
    {
        using namespace catfile;
        std::ofstream(s.folder() / "VELK.CAT", std::ios::binary) << joined(
            {volumeRecord("MYDISK"), subdirRecord("\\"), fileRecord("A.TXT", 4), descRecord(note)});
    }
    TestOptionFile values;
    values.loadCatalogAtStartup = true;
    values.showFilesWhileReading = false;
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT", values));
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(s.waitForText(25, "Press [ENTER] to continue")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("filename for loading")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("Main menu")) << s.dump();

    s.sendText("U");
    ASSERT_TRUE(s.waitForScreenText("Which drive (A-C, [ESC] to quit)?")) << s.dump();
    s.sendKey("F9");
    settle();
    EXPECT_NE(s.dump().find("Which drive (A-C, [ESC] to quit)?"), std::string::npos) << s.dump();
    EXPECT_EQ(s.dump().find("Volume label"), std::string::npos) << s.dump();
    s.sendText("C");
    ASSERT_TRUE(s.waitForScreenText("Volume label = ")) << s.dump();
    s.sendText("MYDISK");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("[U]pdate, [R]eplace or [ESC]ape")) << s.dump();
    s.sendKey("IC");
    settle();
    EXPECT_NE(s.dump().find("[U]pdate, [R]eplace or [ESC]ape"), std::string::npos) << s.dump();
    s.sendText("U");
    ASSERT_TRUE(s.waitForScreenText("Which drive (A-C, [ESC] to quit)?")) << s.dump();
    ASSERT_NO_FATAL_FAILURE(leaveUpdateAndQuitSaving(s));
    std::string saved = fileText(s.folder() / "VELK.CAT");
    // Saved without the blanks that end it, which a reader pads again.
    EXPECT_NE(saved.find(note.substr(0, note.find_last_not_of(' ') + 1)), std::string::npos)
        << "the description was lost";
    EXPECT_NE(saved.find("A.TXT"), std::string::npos);
}

} // namespace velkor
