// The real program in tmux reads a tree holding a .ZIP, an .ARC and an .LZH as a drive: each
// archive is shown followed by its members with the tree characters of its kind, and a second
// update after one archive changed merges its members, keeping a member's description.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "archives/archive_test_support.h"
#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

class ArchivesE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
        session = std::make_unique<TmuxSession>(80, 25);
        disk = session->folder() / "disk";
        fs::create_directories(disk);
        copy("zip/comment.zip", "TEST.ZIP");
        copy("arc/normal.arc", "TEST.ARC");
        copy("lzh/level1.lzh", "TEST.LZH");
        TestOptionFile options;
        options.readArchiveDescriptions = true;
        ASSERT_TRUE(writeTestOptionFile(session->folder() / "VELK.OPT", options));
        std::ofstream(session->folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
        ASSERT_TRUE(session->start());
    }

    void copy(const std::string& fixture, const std::string& name) {
        fs::copy_file(fixturePath("archives/" + fixture), disk / name,
                      fs::copy_options::overwrite_existing);
        // The samples are read-only, and a read-only file is left out as a hidden one.
        fs::permissions(disk / name, fs::perms::owner_write, fs::perm_options::add);
    }

    // U, drive C, the label WORK; answers [U]pdate when the volume is known.
    void updateDriveC(bool known) {
        TmuxSession& s = *session;
        ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "WORK", known));
        ASSERT_TRUE(s.waitForScreenText("TEST.ZIP")) << s.dump();
    }

    // The row of the screen whose text holds what, or 0.
    int rowHolding(const std::string& what) {
        std::vector<std::string> rows = session->screen();
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r].find(what) != std::string::npos)
                return static_cast<int>(r + 1);
        return 0;
    }

    // The archive's line, then one line per member: tree characters and the member's name.
    void expectArchiveWithMembers(const std::string& archive, const std::string& tree,
                                  const std::vector<std::string>& memberNames) {
        TmuxSession& s = *session;
        int row = rowHolding(archive + "    ");
        ASSERT_GT(row, 0) << archive << "\n" << s.dump();
        for (std::size_t i = 0; i < memberNames.size(); ++i) {
            std::string line = s.row(row + 1 + static_cast<int>(i));
            std::string want = utf8ToCp437(tree) + memberNames[i];
            EXPECT_NE(line.find(want), std::string::npos)
                << archive << " member " << memberNames[i] << "\n"
                << s.dump();
        }
    }

    // Esc until the main menu stands alone again.
    void backToMainMenu() {
        TmuxSession& s = *session;
        auto mainMenu = [](const std::vector<std::string>& rows) {
            for (const std::string& row : rows)
                if (row.find("Which drive") != std::string::npos)
                    return false;
            return rows[4].find("Main menu") != std::string::npos;
        };
        for (int i = 0; i < 4 && !s.waitUntil(mainMenu, std::chrono::milliseconds(1500)); ++i)
            s.sendKey("Escape");
        ASSERT_TRUE(s.waitUntil(mainMenu)) << s.dump();
    }

    std::unique_ptr<TmuxSession> session;
    fs::path disk;
};

TEST_F(ArchivesE2E, ArchivesReadAsADriveAndMergedOnTheSecondUpdate) {
    TmuxSession& s = *session;
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));

    updateDriveC(false);
    expectArchiveWithMembers("TEST.ARC", "├─", {"DATA.BIN", "HELLO.C", "README.TXT"});
    expectArchiveWithMembers("TEST.LZH", "╟≡", {"HELLO.C", "README.TXT", "VERYLONG.TXT"});
    expectArchiveWithMembers("TEST.ZIP", "╠═", {"HELLO.C", "README.TXT"});
    backToMainMenu();

    // The ZIP changes: another size and a third member, no comments any more.
    copy("zip/normal.zip", "TEST.ZIP");
    updateDriveC(true);
    expectArchiveWithMembers("TEST.ZIP", "╠═", {"HELLO.C", "README.TXT", "SOURCES/VERY"});
    expectArchiveWithMembers("TEST.ARC", "├─", {"DATA.BIN", "HELLO.C", "README.TXT"});
    backToMainMenu();

    // Save: the member still there kept the description its comment gave it.
    s.sendText("S");
    ASSERT_TRUE(s.waitForScreenText("VELK.CAT")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("really want to quit VELKOR")) << s.dump();
    s.sendText("Y");
    EXPECT_EQ(s.waitForExit(), 0);
    std::string saved = fileBytes((s.folder() / "VELK.CAT").string());
    EXPECT_NE(saved.find("SOURCES/VERY"), std::string::npos);
    EXPECT_NE(saved.find("Member comment for HELLO.C"), std::string::npos);
    EXPECT_NE(saved.find("Archive comment line 1"), std::string::npos);
}

} // namespace

} // namespace velkor
