// The real program in tmux reading a real directory tree mapped as C: in the drive map:
// two updates, answered by what the screen shows, with the files in their state colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/option_file_writer.h"
#include "support/tmux_session.h"
#include "ui/boxes.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

// Terminal background colours of the file states in the default colour table.
constexpr int AddedBackground = 2;    // green
constexpr int ModifiedBackground = 6; // cyan
constexpr int DeletedBackground = 1;  // red

// X2.TXT lies in sub1, the others in the root, so one list covers changed files and a vanished
// directory.
const char* const watchedNames[] = {"B.TXT", "C.TXT", "D.TXT", "X2.TXT"};

// What one update showed: the questions in order, the notices, and for each file name the
// background it was last shown on in the browser.
struct UpdateSeen {
    // Names that were never shown have no entry in background; reading one with [] gives 0, which
    // is none of the three colours above.
    std::vector<std::string> includes;
    std::vector<std::string> notices;
    std::map<std::string, int> background;
    int browsers = 0;
    bool labelAsked = false;
    bool updateAsked = false;
};

class UpdateE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the bodies may rely on a started
        // session.
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
        session = std::make_unique<TmuxSession>(80, 25);
        disk = session->folder() / "disk";
        // The option file, the drive map and the tree are all written before start(), since the
        // program reports a bad line of the map as it comes up.
        ASSERT_TRUE(writeTestOptionFile(session->folder() / "VELK.OPT"));
        std::ofstream(session->folder() / "VELK.DRV")
            << "# the test disk\nC: " << disk.string() << "\n"
            << extraMapLines();
        file("aaa.txt", 1);
        file("b.txt", 2);
        file("c.txt", 3);
        file(".dotfile", 1);
        file("sub1/x1.txt", 4);
        file("sub1/x2.txt", 5);
        file("sub2/y.txt", 6);
        file("sub2/deep/z.txt", 7);
        ASSERT_TRUE(session->start());
        if (!expectedWarning().empty()) {
            ASSERT_TRUE(session->waitForScreenText(expectedWarning())) << session->dump();
            ASSERT_TRUE(session->waitForScreenText("Press [ENTER] to continue"));
            // In the working window of a full frame: the border on row 1, the warning on
            // the window's row 2.
            EXPECT_EQ(session->text(1, 2, 2), std::string(1, DoubleHorizontal)) << session->dump();
            EXPECT_NE(session->row(3).find(expectedWarning()), std::string::npos)
                << session->dump();
            session->sendKey("Enter");
            // The start-up screen asks for [ENTER] with the same words, so the warning has to be
            // gone before the next wait, or that wait could be met by the warning's own prompt.
            ASSERT_TRUE(session->waitUntil([&](const auto& rows) {
                return joined(rows).find(expectedWarning()) == std::string::npos;
            })) << session->dump();
        }
        ASSERT_TRUE(session->waitForText(25, "Press [ENTER] to continue", 29)) << session->dump();
        session->sendKey("Enter");
        ASSERT_TRUE(session->waitForScreenText("Main menu")) << session->dump();
    }

    // Both hooks are called from SetUp, after construction, so the override of a derived fixture
    // is the one used.
    virtual std::string extraMapLines() const { return std::string(); }
    virtual std::string expectedWarning() const { return std::string(); }

    // Writing an existing file again replaces its content, which is how b.txt goes from 2 to 20
    // bytes between two updates.
    void file(const std::string& relative, std::size_t size) {
        fs::create_directories((disk / relative).parent_path());
        std::ofstream(disk / relative) << std::string(size, 'x');
    }

    // The line break after each row keeps a search from matching text that runs from the end of
    // one row into the next.
    static std::string joined(const std::vector<std::string>& rows) {
        std::string all;
        for (const auto& r : rows)
            all += r + "\n";
        return all;
    }

    // Runs Update entries on drive C: from the main menu, answering Y to every question,
    // until the drive question comes back; then Esc to the main menu.
    UpdateSeen update(const std::string& label) {
        TmuxSession& s = *session;
        UpdateSeen seen;
        s.sendText("U");
        EXPECT_TRUE(s.waitForScreenText("Which drive (A-")) << s.dump();
        EXPECT_NE(s.dump().find("Which drive (A-C, [ESC] to quit)?"), std::string::npos)
            << s.dump();
        // The drive question is still on the screen when C is sent. Remembering it as handled
        // keeps the loop from taking it for the question that ends the update.
        std::string handled = joined(s.screen());
        s.sendText("C");
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        // Polls the screen and answers whatever question it finds, so the order of the questions
        // need not be known. After 40 seconds the test fails instead of hanging.
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<std::string> rows = s.screen();
            std::string all = joined(rows);
            // An unchanged screen has had its key already; answering again would send a stray key
            // to the next question.
            if (all == handled) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            auto has = [&](const char* text) { return all.find(text) != std::string::npos; };
            if (has("Which drive (A-")) {
                s.sendKey("Escape");
                EXPECT_TRUE(s.waitForScreenText("Main menu")) << s.dump();
                return seen;
            }
            if (has("Volume label was not found") && has("Volume label = ")) {
                seen.labelAsked = true;
                s.sendText(label);
                s.sendKey("Enter");
            } else if (has("[U]pdate, [R]eplace or [ESC]ape")) {
                seen.updateAsked = true;
                s.sendText("U");
            } else if (has("Press [ENTER] to continue")) {
                for (const auto& r : rows)
                    if (r.find("will not be cataloged") != std::string::npos)
                        seen.notices.push_back(r);
                s.sendKey("Enter");
            } else if (has("[ESC]exit")) {
                ++seen.browsers;
                auto styles = s.styles();
                // Looks from the sixth row to the last but one and takes the background under the
                // first letter of the name. A later browser screen overwrites an earlier one.
                for (std::size_t row = 5; row + 1 < rows.size(); ++row)
                    for (const char* name : watchedNames) {
                        std::size_t at = rows[row].find(name);
                        if (at != std::string::npos)
                            seen.background[name] = styles[row][at].bg;
                    }
                s.sendKey("Escape");
            } else if (has("include sub-directory ")) {
                // The searched text is 22 characters long, so at is the start of the path;
                // "include sub-directory \SUB1\?" gives "\SUB1\".
                std::size_t at = all.find("include sub-directory ") + 22;
                seen.includes.push_back(all.substr(at, all.find('?', at) - at));
                s.sendText("Y");
            } else if (has("Will there be any more that you DON'T want included")) {
                // Y keeps the questions coming, so includes ends up with each directory that was
                // asked about.
                s.sendText("Y");
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // The screen is not marked as handled here, so a question still being drawn is
                // looked at again.
                continue; // reading, sorting or merging
            }
            handled = all;
        }
        ADD_FAILURE() << "the update did not come back to the drive question" << s.dump();
        return seen;
    }

    std::unique_ptr<TmuxSession> session;
    fs::path disk;
};

} // namespace

TEST_F(UpdateE2E, TwoUpdatesOfARealTreeShowTheChangesInTheirColours) {
    UpdateSeen first = update("testdisk");
    EXPECT_TRUE(first.labelAsked);
    EXPECT_FALSE(first.updateAsked);
    // One question each for sub1, sub2 and sub2/deep; the root is read without asking.
    ASSERT_EQ(first.includes.size(), 3u) << session->dump();
    // The order of sub1 and sub2 is left open. Only the child following its parent directly is
    // checked.
    auto sub2 = std::find(first.includes.begin(), first.includes.end(), "\\SUB2\\");
    ASSERT_NE(sub2, first.includes.end());
    ASSERT_NE(sub2 + 1, first.includes.end());
    EXPECT_EQ(*(sub2 + 1), "\\SUB2\\DEEP\\") << "depth first";
    ASSERT_EQ(first.notices.size(), 1u);
    // 68 is the length of the expected text; what the row holds after it is not compared.
    EXPECT_EQ(first.notices[0].substr(0, 68),
              "          1 files are Hidden and will not be cataloged -see options-");
    EXPECT_EQ(first.background["B.TXT"], AddedBackground);
    EXPECT_EQ(first.background["C.TXT"], AddedBackground);
    EXPECT_EQ(first.background["X2.TXT"], AddedBackground);
    // One browser each for the root, SUB1, SUB2 and SUB2\DEEP.
    EXPECT_EQ(first.browsers, 4);

    file("b.txt", 20);
    fs::remove(disk / "c.txt");
    file("d.txt", 4);
    fs::remove_all(disk / "sub1");
    UpdateSeen second = update("testdisk");
    EXPECT_TRUE(second.updateAsked);
    EXPECT_EQ(second.background["B.TXT"], ModifiedBackground);
    EXPECT_EQ(second.background["C.TXT"], DeletedBackground);
    EXPECT_EQ(second.background["D.TXT"], AddedBackground);
    EXPECT_EQ(second.background["X2.TXT"], DeletedBackground) << "the vanished directory";
    // With sub1 gone, only SUB2 and SUB2\DEEP are left to ask about.
    EXPECT_EQ(second.includes.size(), 2u);

    // The vanished directory is gone from the catalogue: nothing of it is shown again.
    UpdateSeen third = update("testdisk");
    // Uses count, because [] would insert the name it is looking for.
    EXPECT_EQ(third.background.count("X2.TXT"), 0u);
    EXPECT_EQ(third.browsers, 3);

    session->sendKey("Escape");
    ASSERT_TRUE(session->waitForScreenText("really want to quit")) << session->dump();
    session->sendText("Y");
    // The save question is optional here: if it does not come within three seconds, the test goes
    // straight on to wait for the exit.
    if (session->waitForScreenText("save this catalog", std::chrono::seconds(3)))
        session->sendText("N");
    auto code = session->waitForExit();
    ASSERT_TRUE(code.has_value()) << session->dump();
    EXPECT_EQ(*code, 0);
}

namespace {

class UpdateE2EBadMap : public UpdateE2E {
  protected:
    std::string extraMapLines() const override {
        return "D: " + disk.string() + "\nwhat is this\n";
    }
    std::string expectedWarning() const override {
        return "VELK.DRV line 4 is not a drive and is ignored: what is this";
    }
};

} // namespace

TEST_F(UpdateE2EBadMap, ALineOfTheDriveMapThatCannotBeReadIsNamedAtStartUp) {
    // The good lines still count: the drives go up to D:.
    session->sendText("U");
    ASSERT_TRUE(session->waitForScreenText("Which drive (A-D, [ESC] to quit)?")) << session->dump();
    session->sendKey("Escape");
    ASSERT_TRUE(session->waitForScreenText("Main menu")) << session->dump();
}

} // namespace velkor
