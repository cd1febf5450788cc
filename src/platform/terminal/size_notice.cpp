// What a too small terminal shows and whether its rows can be used.
#include "platform/terminal/size_notice.h"

#include <algorithm>

namespace velkor {

// Decides whether a terminal can show the screen and, when it can't, which keys leave and what the
// notice says. The key check and the notice text both rest on canUseTerminalRows, so the meaning
// the text gives Esc matches what the key does. The finished text can then be wrapped to a narrow
// terminal's width.
bool terminalFits(int screenRows, int columns, int rows) {
    return columns >= 80 && rows >= screenRows;
}

bool canUseTerminalRows(int columns, int rows) {
    return columns >= 80 && rows >= MinimumScreenRows;
}

// On 80 x 20 Esc does not leave, as the 20 rows can be used; on 79 x 20 it does.
bool leavesAtSizeNotice(int key, int columns, int rows) {
    return key == 3 || (key == 27 && !canUseTerminalRows(columns, rows));
}

std::string sizeNoticeText(int screenRows, int columns, int rows) {
    std::string text = "VELKOR needs 80 columns and " + std::to_string(screenRows) +
                       " rows; this terminal has " + std::to_string(columns) + " and " +
                       std::to_string(rows) + ".";
    // The offer is made only where taking it works.
    if (canUseTerminalRows(columns, rows))
        return text + " Enlarge it, or press [ESC] to use " + std::to_string(rows) +
               " rows ([CTRL+C] leaves VELKOR).";
    return text + " Enlarge it, or press [ESC] to leave VELKOR.";
}

std::vector<std::string> wrapText(const std::string& text, int width) {
    std::vector<std::string> lines;
    // At width 0 the cutting loop below would remove nothing from the word and never end.
    width = std::max(width, 1);
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(i, end - i);
        i = end + 1;
        while (static_cast<int>(word.size()) > width) {
            // The pending line goes out first, so that the pieces of a long word stay in reading
            // order.
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, static_cast<std::size_t>(width)));
            // The remainder is then placed like a normal word: "abcde fg" at width 3 gives "abc",
            // "de", "fg".
            word.erase(0, static_cast<std::size_t>(width));
        }
        // Leading or repeated blanks give empty words, which would otherwise add extra blanks.
        if (word.empty())
            continue;
        if (line.empty())
            line = word;
        else if (static_cast<int>(line.size() + 1 + word.size()) <= width)
            line += " " + word;
        else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace velkor
