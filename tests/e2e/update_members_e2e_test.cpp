// The real program in tmux reads a real folder holding archives made by the real tools, and
// the files found are shown with each member under its archive in the tree characters of
// its kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

// True when the shell's own lookup finds the tool, going by an exit status of 0. The name goes
// into the command line unquoted, so it must be a single plain word.
bool haveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The single quotes let the folder hold spaces but not a quote of its own. Because of "&&", a
// failed cd gives false without starting the command in the wrong folder.
bool run(const fs::path& folder, const std::string& command) {
    std::string line = "cd '" + folder.string() + "' && " + command + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

} // namespace

TEST(UpdateMembersE2E, ArchiveMembersShowUnderTheirFileWithTheirTreeCharacters) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    if (!haveTool("zip"))
        GTEST_SKIP() << "zip is not installed";
    TmuxSession s(80, 25);
    fs::path disk = s.folder() / "disk";
    fs::create_directories(disk);
    std::ofstream(disk / "README.TXT") << "hello\r\n";
    std::ofstream(disk / "HELLO.C") << "int main(void) { return 0; }\r\n";
    // Packing from inside the folder stores bare names, which is what the rows below look for.
    ASSERT_TRUE(run(disk, "zip -q ARCH.ZIP README.TXT HELLO.C"));
    // These two tools are optional: if one is absent or fails, its flag is false and its tree
    // characters are not checked, while zip is required.
    bool arc = haveTool("arc") && run(disk, "arc a OLD.ARC README.TXT");
    bool lzh = haveTool("lha") && run(disk, "lha -aq NEW.LZH HELLO.C");
    // With the originals gone, a HELLO.C or README.TXT on the screen can only come from inside an
    // archive.
    fs::remove(disk / "README.TXT");
    fs::remove(disk / "HELLO.C");
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT"));
    ASSERT_TRUE(s.start());

    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
    ASSERT_TRUE(s.waitForScreenText("ARCH.ZIP")) << s.dump();
    std::string all;
    for (const std::string& row : s.screen())
        all += row + "\n";
    // Screen rows hold code page 437 bytes and this source is UTF-8, so the tree characters are
    // converted before the search.
    EXPECT_NE(all.find(utf8ToCp437("╠═HELLO.C")), std::string::npos) << s.dump();
    EXPECT_NE(all.find(utf8ToCp437("╠═README.TXT")), std::string::npos) << s.dump();
    if (arc) {
        EXPECT_NE(all.find(utf8ToCp437("├─README.TXT")), std::string::npos) << s.dump();
    }
    if (lzh) {
        EXPECT_NE(all.find(utf8ToCp437("╟≡HELLO.C")), std::string::npos) << s.dump();
    }
    leaveUpdateAndQuitWithoutSaving(s);
}

} // namespace velkor
