// The notice shown instead of the screen when the terminal is smaller than the screen.
#pragma once

#include <string>
#include <vector>

namespace velkor {

// The fewest rows the program can work with, when the user chooses to use a short terminal.
inline constexpr int MinimumScreenRows = 14;

// True when a terminal of columns x rows shows a screen of 80 x screenRows.
bool terminalFits(int screenRows, int columns, int rows);
// True when Esc may shrink the screen to the terminal's rows.
bool canUseTerminalRows(int columns, int rows);
// True when the key leaves the program at the notice: Ctrl+C always, Esc where it cannot
// take the terminal's rows.
bool leavesAtSizeNotice(int key, int columns, int rows);
// The notice for a screen of screenRows on a terminal of columns x rows.
std::string sizeNoticeText(int screenRows, int columns, int rows);
// The text broken at blanks into lines of at most width characters (words longer than
// the width are cut), for a terminal too narrow for one line.
std::vector<std::string> wrapText(const std::string& text, int width);

} // namespace velkor
