// The real program in tmux: the title screen, the main menu, the quit question, the end.
#include <gtest/gtest.h>

#include <thread>

#include "support/option_file_writer.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

constexpr char kPressEnter[] = "Press [ENTER] to continue";
constexpr char kQuit[] = "Do you really want to quit VELKOR? ";

class MainMenuE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
        session = std::make_unique<TmuxSession>(80, 25);
        ASSERT_TRUE(writeTestOptionFile(session->folder() / "VELK.OPT"));
        ASSERT_TRUE(session->start());
    }

    bool mainMenuShown() {
        auto s = session->screen();
        return s[4].find("Main menu") != std::string::npos &&
               s[17].find("[ESC] to quit") != std::string::npos;
    }

    // Leaves whatever the chosen entry opened with Esc until the main menu is back.
    void backToMainMenu() {
        for (int i = 0; i < 6; ++i) {
            if (session->waitUntil([&](const auto&) { return mainMenuShown(); },
                                   std::chrono::milliseconds(700)))
                return;
            session->sendKey("Escape");
        }
        FAIL() << "the main menu did not come back" << session->dump();
    }

    // The screen row of the main menu entry under the selection bar (0 when none).
    int selectedRow() {
        auto st = session->styles();
        int found = 0;
        for (int row = 7; row <= 16; ++row) {
            const TmuxCellStyle& bar = st[static_cast<std::size_t>(row - 1)][35];
            const TmuxCellStyle& other = st[static_cast<std::size_t>(row - 1)][29];
            if (bar.bg != other.bg || bar.fg != other.fg || bar.reverse != other.reverse)
                found = row;
        }
        return found;
    }

    bool waitSelected(int row) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (mainMenuShown() && selectedRow() == row)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }

    std::unique_ptr<TmuxSession> session;
};

TEST_F(MainMenuE2E, TitleMenuQuitNoThenYesEndsWithCodeZero) {
    TmuxSession& s = *session;
    ASSERT_TRUE(s.waitForText(25, kPressEnter, 29)) << s.dump();
    EXPECT_EQ(s.text(25, 29, 53), kPressEnter);

    s.sendKey("Enter");
    ASSERT_TRUE(s.waitUntil([&](const auto&) { return mainMenuShown(); })) << s.dump();
    // The interior: columns 30 to 49, rows 6 to 17; the frame around it.
    EXPECT_EQ(s.text(6, 30, 49), std::string(20, ' '));
    EXPECT_EQ(s.text(7, 30, 49), " Update entries     ");
    EXPECT_EQ(s.text(11, 30, 49), " List/Print catalog ");
    EXPECT_EQ(s.text(16, 30, 49), " Information        ");
    EXPECT_EQ(s.text(17, 30, 49), std::string(20, ' '));
    EXPECT_EQ(s.text(5, 29, 29), utf8ToCp437("╔"));
    EXPECT_EQ(s.text(18, 50, 50), utf8ToCp437("╝"));
    EXPECT_NE(s.row(5).find("Main menu"), std::string::npos);
    EXPECT_NE(s.row(18).find("[ESC] to quit"), std::string::npos);
    EXPECT_EQ(s.text(25, 9, 73),
              "Use up and down keys and [ENTER] or select by the first character");
    EXPECT_TRUE(waitSelected(7)) << s.dump();

    // Down moves the bar; Esc asks on screen row 13 with the blinking block after the text.
    s.sendKey("Down");
    s.sendKey("Down");
    ASSERT_TRUE(waitSelected(9)) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(13, kQuit, 23)) << s.dump();
    EXPECT_EQ(s.text(13, 58, 58), utf8ToCp437("█"));
    EXPECT_TRUE(s.styles()[12][57].blink);

    // Only Y or N answer; N returns to the menu on the same entry.
    s.sendText("x");
    s.sendKey("Escape");
    s.sendKey("Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(s.text(13, 23, 57), kQuit) << s.dump();
    s.sendText("n");
    ASSERT_TRUE(waitSelected(9)) << s.dump();

    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(13, kQuit, 23)) << s.dump();
    s.sendText("Y");
    auto code = s.waitForExit();
    ASSERT_TRUE(code.has_value()) << "the program did not end" << s.dump();
    EXPECT_EQ(*code, 0);
    // The terminal is given back: the program's screen is gone.
    EXPECT_EQ(s.screen()[12].find("quit VELKOR"), std::string::npos) << s.dump();
}

// Alt plus a letter comes as Esc and the letter at once: one key the menu does not offer,
// never the Esc that asks to quit, nor the U it carries.
TEST_F(MainMenuE2E, AltUDoesNothingInTheMainMenu) {
    TmuxSession& s = *session;
    ASSERT_TRUE(s.waitForText(25, kPressEnter, 29)) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitUntil([&](const auto&) { return mainMenuShown(); })) << s.dump();
    s.sendKey("M-u");
    s.sendKey("Down");
    ASSERT_TRUE(waitSelected(8)) << s.dump();
    EXPECT_EQ(s.screen()[12].find("quit VELKOR"), std::string::npos) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(13, kQuit, 23)) << s.dump();
    s.sendText("Y");
    auto code = s.waitForExit();
    ASSERT_TRUE(code.has_value()) << s.dump();
    EXPECT_EQ(*code, 0);
}

TEST_F(MainMenuE2E, SelectionByFirstLetterInEitherCase) {
    TmuxSession& s = *session;
    ASSERT_TRUE(s.waitForText(25, kPressEnter, 29)) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(waitSelected(7)) << s.dump();

    s.sendText("i"); // Information, in lower case
    backToMainMenu();
    EXPECT_TRUE(waitSelected(16)) << s.dump();

    s.sendText("L"); // List/Print catalog, in upper case
    ASSERT_TRUE(s.waitForScreenText("No entries found")) << s.dump(); // the catalogue is empty
    s.sendKey("Enter");
    backToMainMenu();
    EXPECT_TRUE(waitSelected(11)) << s.dump();

    // Up on the first entry wraps to the last; End and Home jump.
    s.sendKey("Home");
    ASSERT_TRUE(waitSelected(7)) << s.dump();
    s.sendKey("Up");
    EXPECT_TRUE(waitSelected(16)) << s.dump();
    s.sendKey("Down");
    EXPECT_TRUE(waitSelected(7)) << s.dump();
    s.sendKey("End");
    EXPECT_TRUE(waitSelected(16)) << s.dump();

    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(13, kQuit, 23)) << s.dump();
    s.sendText("y");
    EXPECT_EQ(s.waitForExit(), std::optional<int>(0));
}

} // namespace

} // namespace velkor
