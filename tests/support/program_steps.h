// Walks through the screens of the real program that many end-to-end tests pass on their way:
// each step waits for what it answers and fails the test with the screen when it does not come.
// Call them inside ASSERT_NO_FATAL_FAILURE so that a failed step ends the test.
#pragma once

#include <string>

#include "support/tmux_session.h"

namespace velkor {

// From the title screen to the main menu.
void enterMainMenu(TmuxSession& s);
// From the main menu: Update entries of the drive; the label is typed when the drive has none,
// and a volume already in the catalogue is updated, not replaced.
void startUpdate(TmuxSession& s, char drive, const std::string& label, bool known = false);
// From the main menu: quit, not saving the catalogue, exit code 0.
void quitWithoutSaving(TmuxSession& s);
// From a list shown while a drive is read, with nothing left to read: Esc back to the main menu,
// quit without saving, exit code 0.
void leaveUpdateAndQuitWithoutSaving(TmuxSession& s);
// The same, saving the catalogue under the name offered.
void leaveUpdateAndQuitSaving(TmuxSession& s);

} // namespace velkor
