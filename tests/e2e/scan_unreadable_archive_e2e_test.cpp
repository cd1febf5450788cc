// The real program in tmux, run by a user who may not read one archive of the drive: the
// archive is reported as one that cannot be read, it is catalogued without members, and the
// scan goes on to the rest of the drive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archives/archive_builders.h"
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

} // namespace

TEST(ScanUnreadableArchiveE2E, AnArchiveWithoutReadPermissionIsReportedAndTheScanGoesOn) {
    if (!TmuxSession::available())
        GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    const bool root = ::geteuid() == 0;
    if (root && ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "running as root without setpriv: no user the permission can stop";
    TmuxSession s(80, 25);
    fs::path disk = s.folder() / "disk";
    fs::create_directories(disk / "sub");
    std::ofstream(disk / "TEST.ARC", std::ios::binary)
        << arcArchive({ArcEntry("INSIDE.TXT", "hidden away")});
    std::ofstream(disk / "README.TXT") << "readme";
    std::ofstream(disk / "sub" / "LATER.TXT") << "read after the archive";
    fs::permissions(disk / "TEST.ARC", fs::perms::none);
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    TestOptionFile values;
    values.showFilesWhileReading = false;
    ASSERT_TRUE(writeTestOptionFile(s.folder() / "VELK.OPT", values));
    if (root) {
        // The program runs as nobody, who may write its catalogue in the folder.
        fs::permissions(s.folder(), fs::perms::all);
        ASSERT_TRUE(s.startProgram("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534",
                                                        "--clear-groups", VELKOR_BINARY}));
    } else {
        ASSERT_TRUE(s.start());
    }
    ASSERT_TRUE(s.waitForText(25, "Press [ENTER] to continue")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("Main menu")) << s.dump();
    s.sendText("U");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendText("C");
    ASSERT_TRUE(s.waitForScreenText("Volume label = ")) << s.dump();
    s.sendText("LOCKED");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("Error reading TEST.ARC")) << s.dump();
    EXPECT_EQ(s.dump().find("ERROR -- reading"), std::string::npos) << s.dump();
    s.sendKey("Enter");
    // The rest of the drive is read, and the update asks for the next drive.
    ASSERT_TRUE(s.waitForScreenText("include sub-directory \\SUB\\")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Will there be any more")) << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    ASSERT_NO_FATAL_FAILURE(leaveUpdateAndQuitSaving(s));

    std::string saved = fileText(s.folder() / "VELK.CAT");
    EXPECT_NE(saved.find("TEST.ARC"), std::string::npos) << "the archive is catalogued";
    EXPECT_EQ(saved.find("INSIDE.TXT"), std::string::npos) << "no member was read";
    EXPECT_NE(saved.find("README.TXT"), std::string::npos);
    EXPECT_NE(saved.find("LATER.TXT"), std::string::npos) << "the scan stopped";
    fs::permissions(disk / "TEST.ARC", fs::perms::owner_all);
}

} // namespace velkor
