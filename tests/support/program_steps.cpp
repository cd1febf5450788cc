/*
 * Drives the program through a tmux session, pairing keys with waits for the text that shows the
 * next screen is up. The steps chain by screen: enterMainMenu ends where startUpdate and
 * quitWithoutSaving begin, and the two leave functions go from an update to the program's exit.
 * Apart from enterMainMenu, a step sends its first key without waiting, so the caller must already
 * be on the right screen.
 */
#include "support/program_steps.h"

#include <gtest/gtest.h>

namespace velkor {

void enterMainMenu(TmuxSession& s) {
    ASSERT_TRUE(s.waitForText(25, "Press [ENTER] to continue")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
}

void startUpdate(TmuxSession& s, char drive, const std::string& label, bool known) {
    s.sendText("U");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendText(std::string(1, drive));
    ASSERT_TRUE(s.waitForScreenText("Volume label")) << s.dump();
    s.sendText(label);
    s.sendKey("Enter");
    // The extra question has to be expected exactly when it comes, so a wrong known leaves the
    // session out of step.
    if (known) {
        ASSERT_TRUE(s.waitForScreenText("[U]pdate, [R]eplace")) << s.dump();
        s.sendText("U");
    }
}

void quitWithoutSaving(TmuxSession& s) {
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("really want to quit")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("save this catalog")) << s.dump();
    s.sendText("N");
    EXPECT_EQ(s.waitForExit(), 0);
}

void leaveUpdateAndQuitWithoutSaving(TmuxSession& s) {
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Main menu")) << s.dump();
    quitWithoutSaving(s);
}

void leaveUpdateAndQuitSaving(TmuxSession& s) {
    // One Esc is expected to reach the main menu here, with no stop at the drive question.
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Main menu")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("really want to quit")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("save this catalog")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Default extension is .CAT")) << s.dump();
    s.sendKey("Enter");
    EXPECT_EQ(s.waitForExit(), 0) << s.dump();
}

} // namespace velkor
