// The real program in tmux cataloguing image files named in the drive map: a FAT floppy made
// by mtools and a CD image made by genisoimage, and an image that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/images/image_test_support.h"
#include "support/option_file_writer.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

// Builds disk images with real tools, maps them to drive letters and lets the program catalogue
// them. The fixture prepares the files and brings the program to its main menu; update then plays
// the user for one drive, reading the screen as one string from joined and choosing a key by the
// text found in it. Each update starts and ends at the main menu, so the test can run several in
// one session and compare the screens collected from each.
std::string joined(const std::vector<std::string>& rows) {
    std::string all;
    for (const auto& r : rows)
        all += r + "\n";
    return all;
}

class ImageDriveE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
        // Checked before any file is made, so that a machine without these tools skips the test
        // instead of failing in the commands below.
        if (!toolsInstalled({"mkfs.fat", "mcopy", "mmd", "mattrib", "genisoimage"}))
            GTEST_SKIP() << "mtools, dosfstools or genisoimage are not installed";
        session = std::make_unique<TmuxSession>(80, 25);
        const fs::path dir = session->folder();
        const std::string floppy = (dir / "disk1.img").string();
        const std::string q = shellQuoted(floppy);
        std::ofstream(dir / "readme.txt") << "hello\n";
        std::ofstream(dir / "hidden.txt") << "secret\n";
        std::string failure;
        // Makes a 1440 KiB floppy with a plain file, a hidden one and one in a subdirectory. The
        // commands are joined with &&, so the first that fails stops the rest. The last, gzip,
        // replaces disk1.img by disk1.img.gz, which is the name the drive map uses.
        ASSERT_TRUE(runTool("cd " + shellQuoted(dir.string()) + " && mkfs.fat -C -n 'FLOPPY 1' " +
                                q + " 1440 && export MTOOLS_SKIP_CHECK=1 && mcopy -i " + q +
                                " readme.txt ::/README.TXT && mcopy -i " + q +
                                " hidden.txt ::/HIDDEN.TXT && mattrib -i " + q +
                                " +h ::/HIDDEN.TXT && mmd -i " + q + " ::/SUB && mcopy -i " + q +
                                " readme.txt ::/SUB/INSIDE.TXT && gzip " + q,
                            &failure))
            << failure;
        fs::create_directories(dir / "cd/DOCS");
        std::ofstream(dir / "cd/DOCS/MANUAL.TXT") << std::string(3000, 'm');
        ASSERT_TRUE(runTool("genisoimage -quiet -V 'CD ONE' -o " +
                                shellQuoted((dir / "cd1.iso").string()) + " " +
                                shellQuoted((dir / "cd").string()),
                            &failure))
            << failure;
        // 5000 letters x form neither a FAT nor a CD file system, so drive B has nothing to read.
        std::ofstream(dir / "broken.img") << std::string(5000, 'x');
        ASSERT_TRUE(writeTestOptionFile(dir / "VELK.OPT"));
        // Four drives are mapped, hence the "A-D" that update waits for.
        std::ofstream(dir / "VELK.DRV")
            << "A: disk1.img.gz\nB: broken.img\nC: " << (dir / "cd").string() << "\nD: cd1.iso\n";
        ASSERT_TRUE(session->start());
        ASSERT_TRUE(session->waitForText(25, "Press [ENTER] to continue", 29)) << session->dump();
        session->sendKey("Enter");
        ASSERT_TRUE(session->waitForScreenText("Main menu")) << session->dump();
    }

    // Runs Update entries on the drive, answering every question, until the drive question
    // comes back; gives every screen seen on the way, and what the browsers showed.
    std::string update(char drive, std::string& browsers) {
        TmuxSession& s = *session;
        std::string seen;
        s.sendText("U");
        EXPECT_TRUE(s.waitForScreenText("Which drive (A-D, [ESC] to quit)?")) << s.dump();
        // The drive question counts as already answered; otherwise the loop could find it still on
        // the screen after the letter is sent, take it for the end of the update and press Escape.
        std::string handled = joined(s.screen());
        s.sendText(std::string(1, drive));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        while (std::chrono::steady_clock::now() < deadline) {
            std::string all = joined(s.screen());
            // A screen that was answered gets no second key while the program is still working on
            // the first, as that key would go to whatever comes next.
            if (all == handled) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            auto has = [&](const char* text) { return all.find(text) != std::string::npos; };
            if (has("Main menu")) // Esc on a drive that is not ready leaves the update
                return seen;
            // The "Drive not ready" message leaves the drive question visible, so that question
            // alone marks the end only when the message is absent.
            if (has("Which drive (A-") && !has("Drive not ready")) {
                s.sendKey("Escape");
                EXPECT_TRUE(s.waitForScreenText("Main menu")) << s.dump();
                return seen;
            }
            // Screens that are looked at again are added again, so seen can hold repeats; it is
            // meant for searching, not counting.
            seen += all;
            if (has("Drive not ready")) { // asked over the drive question
                // The message can be on the screen before its key line; Escape waits for that
                // line. As handled is not changed here, the screen is read again.
                if (!has("Press [ENTER] to continue - [ESC] to quit")) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
                s.sendKey("Escape");
            } else if (has("Do you want to change it")) {
                s.sendText("N");
            } else if (has("[U]pdate, [R]eplace or [ESC]ape")) {
                s.sendText("U");
            } else if (has("Press [ENTER] to continue")) {
                s.sendKey("Enter");
            } else if (has("[ESC]exit")) {
                // Only screens with the list's key line go into browsers, so a name found there
                // was really listed as a file.
                browsers += all;
                s.sendKey("Escape");
            } else if (has("include sub-directory ")) {
                s.sendText("Y");
            } else if (has("Will there be any more that you DON'T want included")) {
                // Yes keeps the program asking about each subdirectory, and the branch above
                // includes each one.
                s.sendText("Y");
            } else {
                // A half-drawn or unknown screen is not marked as handled, so it is looked at
                // again until a known text appears or the time runs out.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            handled = all;
        }
        ADD_FAILURE() << "the update did not come back to the drive question" << s.dump();
        return seen;
    }

    std::unique_ptr<TmuxSession> session;
};

} // namespace

TEST_F(ImageDriveE2E, ImagesAreCataloguedAsDrives) {
    std::string browsers;
    std::string seen = update('A', browsers);
    EXPECT_NE(seen.find("Volume label = FLOPPY 1"), std::string::npos) << seen;
    EXPECT_NE(seen.find("1 files are Hidden and will not be cataloged"), std::string::npos) << seen;
    EXPECT_NE(seen.find("include sub-directory \\SUB\\?"), std::string::npos) << seen;
    EXPECT_NE(browsers.find("README.TXT"), std::string::npos) << browsers;
    EXPECT_NE(browsers.find("INSIDE.TXT"), std::string::npos) << browsers;
    // The hidden file is counted in a message but must not be listed.
    EXPECT_EQ(browsers.find("HIDDEN.TXT"), std::string::npos) << browsers;

    // update appends to browsers, so it is emptied between drives; seen is simply replaced.
    browsers.clear();
    seen = update('D', browsers);
    EXPECT_NE(seen.find("Volume label = CD ONE"), std::string::npos) << seen;
    EXPECT_NE(browsers.find("MANUAL.TXT"), std::string::npos) << browsers;

    browsers.clear();
    // Comes after two good drives: the unreadable image must be reported, and no list of files may
    // open.
    seen = update('B', browsers);
    EXPECT_NE(seen.find("Drive not ready"), std::string::npos) << seen;
    EXPECT_EQ(browsers, "");

    session->sendKey("Escape");
    ASSERT_TRUE(session->waitForScreenText("really want to quit")) << session->dump();
    session->sendText("Y");
    // The question about saving is answered if it comes within three seconds; if not, the test
    // goes on to wait for the exit.
    if (session->waitForScreenText("save this catalog", std::chrono::seconds(3)))
        session->sendText("N");
    auto code = session->waitForExit();
    ASSERT_TRUE(code.has_value()) << session->dump();
    EXPECT_EQ(*code, 0);
}

} // namespace velkor
