// The real terminal in tmux: too small and larger terminals, resizes, Ctrl+C, and the
// terminal given back after signals and crashes.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "support/option_file_writer.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

constexpr char kPressEnter[] = "Press [ENTER] to continue";
constexpr char kQuit[] = "Do you really want to quit VELKOR? ";

// Runs the program from a shell that notes whether the terminal settings after it are
// those from before it, and passes its exit code on.
const char* kCompareSettings = "s=$(stty -g); \"$0\"; c=$?; "
                               "if [ \"$(stty -g)\" = \"$s\" ]; then echo same; else echo "
                               "changed; fi > stty.txt; exit $c";

class TerminalE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    }
    std::unique_ptr<TmuxSession> open(int columns, int rows) {
        auto s = std::make_unique<TmuxSession>(columns, rows);
        EXPECT_TRUE(writeTestOptionFile(s->folder() / "VELK.OPT"));
        return s;
    }
    static std::string settingsAfter(TmuxSession& s) {
        std::ifstream file(s.folder() / "stty.txt");
        std::string word;
        file >> word;
        return word;
    }
    static void quit(TmuxSession& s, int questionRow = 13) {
        s.sendKey("Escape");
        ASSERT_TRUE(s.waitForText(questionRow, kQuit, 23)) << s.dump();
        s.sendText("y");
    }
};

TEST_F(TerminalE2E, EightyByTwentyFourTakesTwentyFourRowsWithEsc) {
    auto session = open(80, 24);
    TmuxSession& s = *session;
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(s.waitForScreenText("VELKOR needs 80 columns and 25 rows; this terminal has 80 "
                                    "and 24."))
        << s.dump();
    EXPECT_TRUE(s.waitForScreenText("press [ESC] to use 24 rows ([CTRL+C] leaves")) << s.dump();
    s.sendText("x"); // ignored: only Esc or a larger terminal go on
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(24, kPressEnter, 29)) << s.dump();
    EXPECT_NE(s.row(1).find("VELKOR"), std::string::npos);
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    EXPECT_EQ(s.text(7, 30, 49), " Update entries     ");
    EXPECT_NE(s.row(18).find("[ESC] to quit"), std::string::npos);
    EXPECT_NE(s.row(24).find("Use up and down keys"), std::string::npos);
    quit(s);
    EXPECT_EQ(s.waitForExit(), std::optional<int>(0));
}

TEST_F(TerminalE2E, EscOrCtrlCLeavesATerminalTooNarrowWithTheNoticeOnStandardError) {
    for (const char* key : {"Escape", "C-c"}) {
        auto session = open(79, 25);
        TmuxSession& s = *session;
        ASSERT_TRUE(s.startProgram("/bin/sh", {"-c", "exec '" VELKOR_BINARY "' 2>err.txt"}));
        ASSERT_TRUE(s.waitForScreenText("this terminal has 79 and 25.")) << s.dump();
        EXPECT_TRUE(s.waitForScreenText("[ESC] to leave VELKOR.")) << s.dump();
        s.sendKey(key);
        EXPECT_EQ(s.waitForExit(), std::optional<int>(1)) << key;
        // The notice is the reason of the end, on standard error once the terminal is back.
        std::ifstream err(s.folder() / "err.txt");
        std::string line;
        std::getline(err, line);
        EXPECT_EQ(line, "velkor: VELKOR needs 80 columns and 25 rows; this terminal has 79 and "
                        "25. Enlarge it, or press [ESC] to leave VELKOR.")
            << key;
    }
}

TEST_F(TerminalE2E, GrowingTheTerminalRedrawsTheScreen) {
    auto session = open(60, 20);
    TmuxSession& s = *session;
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(s.waitForScreenText("this terminal has 60")) << s.dump();
    // Narrow: Esc cannot take the rows, and offers to leave instead; other keys are dropped.
    EXPECT_TRUE(s.waitForScreenText("[ESC] to leave VELKOR.")) << s.dump();
    EXPECT_FALSE(s.waitForScreenText("to use 20 rows", std::chrono::milliseconds(200)));
    s.sendText("x");
    s.resize(80, 25);
    ASSERT_TRUE(s.waitForText(25, kPressEnter, 29)) << s.dump();
    // Shrinking while a screen is up shows the notice, growing again brings it back.
    s.resize(80, 22);
    ASSERT_TRUE(s.waitForScreenText("this terminal has 80 and 22.")) << s.dump();
    s.resize(90, 30);
    ASSERT_TRUE(s.waitForText(25, kPressEnter, 29)) << s.dump();
    // A larger terminal shows the screen in its top left corner.
    EXPECT_EQ(s.text(25, 81, 90), std::string(10, ' '));
    EXPECT_EQ(s.row(27), std::string(90, ' '));
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    quit(s);
    EXPECT_EQ(s.waitForExit(), std::optional<int>(0));
}

TEST_F(TerminalE2E, CtrlCDoesNotInterruptAndTheEndGivesTheTerminalBack) {
    auto session = open(80, 25);
    TmuxSession& s = *session;
    ASSERT_TRUE(s.startProgram("sh", {"-c", kCompareSettings, VELKOR_BINARY}));
    ASSERT_TRUE(s.waitForText(25, kPressEnter, 29)) << s.dump();
    s.sendKey("C-c");
    s.sendKey("C-\\");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(s.running());
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    quit(s);
    EXPECT_EQ(s.waitForExit(), std::optional<int>(0));
    EXPECT_EQ(settingsAfter(s), "same");
    EXPECT_EQ(s.row(1).find("VELKOR"), std::string::npos) << "the full screen is left" << s.dump();
}

TEST_F(TerminalE2E, SignalsAndCrashesGiveTheTerminalBack) {
    struct Case {
        int signal;
        const char* name;
    } cases[] = {
        {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}};
    for (const Case& c : cases) {
        auto session = open(80, 25);
        TmuxSession& s = *session;
        ASSERT_TRUE(s.startProgram("sh", {"-c", kCompareSettings, VELKOR_BINARY}));
        ASSERT_TRUE(s.waitForText(25, kPressEnter, 29)) << c.name << s.dump();
        s.sendKey("Enter");
        ASSERT_TRUE(s.waitForText(5, "Main menu")) << c.name << s.dump();
        s.signal(c.signal);
        auto code = s.waitForExit();
        ASSERT_TRUE(code.has_value()) << c.name << s.dump();
        EXPECT_EQ(*code, 128 + c.signal) << c.name;
        EXPECT_EQ(settingsAfter(s), "same") << c.name;
        EXPECT_EQ(s.row(5).find("Main menu"), std::string::npos) << c.name << s.dump();
    }
}

TEST_F(TerminalE2E, ATerminalThatCannotShowTheScreenIsNamedAndTheProgramEndsWithCode1) {
    // A dumb terminal has no cursor addressing: the program must not wait in front of an
    // empty terminal. An unknown type has no description at all.
    for (std::string type : {"dumb", "velkor-no-such-terminal"}) {
        auto session = open(80, 25);
        TmuxSession& s = *session;
        // The shell notes the code and stays: tmux may drop what a pane showed once it died.
        ASSERT_TRUE(s.startProgram(
            "sh", {"-c", "TERM=$1 \"$0\"; echo $? > code.txt; sleep 20", VELKOR_BINARY, type}));
        EXPECT_TRUE(s.waitForScreenText("VELKOR cannot use this terminal (TERM=" + type + ")."))
            << type << s.dump();
        std::string code;
        s.waitUntil([&](const auto&) {
            std::ifstream(s.folder() / "code.txt") >> code;
            return !code.empty();
        });
        EXPECT_EQ(code, "1") << type << " is still waiting" << s.dump();
    }
}

} // namespace

} // namespace velkor
