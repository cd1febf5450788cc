// The real program in tmux: Esc while a drive of 5,000 directories is read asks to stop, and Y
// ends the walk with what was read merged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"

namespace velkor {

namespace fs = std::filesystem;

TEST(ScanStopE2E, EscWhileADriveOf5000DirectoriesIsReadStopsTheWalk) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    TmuxSession s(80, 25);
    fs::path disk = s.folder() / "disk";
    for (int a = 0; a < 50; ++a)
        for (int b = 0; b < 100; ++b) {
            fs::path dir = disk / ("D" + std::to_string(a)) / ("S" + std::to_string(b));
            fs::create_directories(dir);
            std::ofstream(dir / "f.txt") << "x";
        }
    std::ofstream(disk / "top.txt") << "read before the stop";
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    TestOptionFile values;
    values.showFilesWhileReading = false;
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT", values));
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(s.waitForText(25, "Press [ENTER] to continue")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("Main menu")) << s.dump();
    s.sendText("U");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendText("C");
    ASSERT_TRUE(s.waitForScreenText("Volume label = ")) << s.dump();
    s.sendText("BIG");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("include sub-directory")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Will there be any more")) << s.dump();
    // Esc right behind the answer, while the walk starts.
    s.sendBytes("N\x1b");
    ASSERT_TRUE(s.waitForScreenText("Stop reading this drive? ")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    ASSERT_NO_FATAL_FAILURE(leaveUpdateAndQuitSaving(s));

    // The root was read and merged, the walk went no further than a few directories.
    std::ifstream in(s.folder() / "VELK.CAT", std::ios::binary);
    std::string saved(std::istreambuf_iterator<char>(in), {});
    std::size_t files = 0;
    for (std::size_t at = saved.find("F.TXT"); at != std::string::npos;
         at = saved.find("F.TXT", at + 1))
        ++files;
    EXPECT_NE(saved.find("TOP.TXT"), std::string::npos);
    EXPECT_LT(files, 100u);
}

} // namespace velkor
