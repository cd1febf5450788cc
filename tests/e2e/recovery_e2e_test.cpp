// The real program in tmux: nothing of a changed catalogue is lost when the user gives up
// the save offered on quitting, or when the program is told to end by SIGTERM or SIGHUP.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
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

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> folderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A program whose drive C: is a folder of two files, started at its title screen.
class RecoveryE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
        session = startIn(std::make_unique<TmuxSession>(80, 25));
    }
    // Writes the drive, the drive map and the option file into the session's folder and
    // starts the program there.
    static std::unique_ptr<TmuxSession> startIn(std::unique_ptr<TmuxSession> s,
                                                const std::vector<fs::path>& copies = {}) {
        fs::path disk = s->folder() / "disk";
        fs::create_directories(disk);
        std::ofstream(disk / "README.TXT") << "hello\r\n";
        std::ofstream(disk / "NOTES.TXT") << "some notes\r\n";
        std::ofstream(s->folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
        EXPECT_TRUE(writeTestOptionFile(s->folder() / "VELK.OPT"));
        for (const fs::path& file : copies)
            fs::copy_file(file, s->folder() / file.filename());
        EXPECT_TRUE(s->start());
        return s;
    }
    // From the title screen: drive C: read as MYDISK, which changes the catalogue, and
    // back to the main menu.
    void catalogueTheDrive() {
        TmuxSession& s = *session;
        ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
        ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
        ASSERT_TRUE(s.waitForScreenText("README.TXT")) << s.dump();
        s.sendKey("Escape");
        ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
        s.sendKey("Escape");
        ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    }
    std::unique_ptr<TmuxSession> session;
};

TEST_F(RecoveryE2E, EscAtTheNameOfTheQuitSaveGoesBackToTheMainMenu) {
    TmuxSession& s = *session;
    ASSERT_NO_FATAL_FAILURE(catalogueTheDrive());
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Do you really want to quit VELKOR? ")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Do you want to save this catalog? ")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for saving?")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    EXPECT_TRUE(s.running());
    EXPECT_FALSE(fs::exists(s.folder() / "VELK.CAT"));

    // Quitting asks again, and this time the catalogue is saved.
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Do you really want to quit VELKOR? ")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Do you want to save this catalog? ")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for saving?")) << s.dump();
    s.sendKey("Enter");
    EXPECT_EQ(s.waitForExit(), 0) << s.dump();
    EXPECT_EQ(fileBytes(s.folder() / "VELK.CAT").substr(0, 8), "V\x06MYDISK");
}

TEST_F(RecoveryE2E, SigtermWithChangesKeepsThemInTheRecoveryFileThatTheNextStartNames) {
    TmuxSession& s = *session;
    ASSERT_NO_FATAL_FAILURE(catalogueTheDrive());
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitForExit(), 128 + SIGTERM) << s.dump();
    const fs::path recovery = s.folder() / "VELK.SAV";
    const std::string recovered = fileBytes(recovery);
    ASSERT_EQ(recovered.substr(0, 8), "V\x06MYDISK");
    EXPECT_NE(recovered.find("README.TXT"), std::string::npos);
    EXPECT_EQ(folderNames(s.folder()),
              (std::vector<std::string>{"VELK.DRV", "VELK.OPT", "VELK.SAV"}))
        << "no temporary file, and no catalogue file written";

    // The next start names the recovery file once; read and saved under another name, it is
    // the same catalogue byte for byte.
    auto next = startIn(std::make_unique<TmuxSession>(80, 25), {recovery});
    TmuxSession& t = *next;
    ASSERT_TRUE(t.waitForText(25, "Press [ENTER] to continue")) << t.dump();
    t.sendKey("Enter");
    ASSERT_TRUE(
        t.waitForScreenText("Unsaved changes were kept in VELK.SAV - read it with Read a catalog"))
        << t.dump();
    t.sendKey("Enter");
    ASSERT_TRUE(t.waitForText(5, "Main menu")) << t.dump();
    EXPECT_EQ(t.dump().find("Unsaved changes"), std::string::npos) << t.dump();
    t.sendText("R");
    ASSERT_TRUE(t.waitForScreenText("Drive, path and complete filename for loading?")) << t.dump();
    t.sendText("VELK.SAV");
    t.sendKey("Enter");
    ASSERT_TRUE(t.waitForText(5, "Main menu")) << t.dump();
    t.sendText("S");
    ASSERT_TRUE(t.waitForScreenText("Drive, path and complete filename for saving?")) << t.dump();
    t.sendText("COPY");
    t.sendKey("Enter");
    ASSERT_TRUE(t.waitForText(5, "Main menu")) << t.dump();
    EXPECT_EQ(fileBytes(t.folder() / "COPY.CAT"), recovered);
    t.sendKey("Escape");
    ASSERT_TRUE(t.waitForScreenText("Do you really want to quit VELKOR? ")) << t.dump();
    t.sendText("Y");
    EXPECT_EQ(t.waitForExit(), 0) << "saved: no question" << t.dump();
}

TEST_F(RecoveryE2E, SighupWithChangesKeepsThemToo) {
    TmuxSession& s = *session;
    ASSERT_NO_FATAL_FAILURE(catalogueTheDrive());
    s.signal(SIGHUP);
    EXPECT_EQ(s.waitForExit(), 128 + SIGHUP) << s.dump();
    EXPECT_EQ(fileBytes(s.folder() / "VELK.SAV").substr(0, 8), "V\x06MYDISK");
}

TEST_F(RecoveryE2E, SigtermWithoutChangesEndsWithoutARecoveryFile) {
    TmuxSession& s = *session;
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitForExit(), 128 + SIGTERM) << s.dump();
    EXPECT_FALSE(fs::exists(s.folder() / "VELK.SAV"));
}

} // namespace

} // namespace velkor
