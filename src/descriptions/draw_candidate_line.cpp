// How a close-match candidate is shown in the browser.
#include "descriptions/draw_candidate_line.h"

#include <string>

#include "base/text.h"
#include "browse/entry_header.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// Draws one close-match candidate as a browser line, with its details elsewhere on the screen when
// it is the selected one. The table is set beforehand through showCandidates, which keeps only the
// pointer: the entries must stay alive while lines are drawn. With no table set, nothing is drawn.
const Candidate* shown = nullptr;

// The six characters are first in the record, the date YYMMDD after them.
std::string dateAndMark(const Candidate& c) {
    std::string info = fitted(c.info.view(), RecordInfoWidth);
    // Info "ABCDEF940315" is shown as "03/15/94 ABCDEF".
    return info.substr(8, 2) + "/" + info.substr(10, 2) + "/" + info.substr(6, 2) + " " +
           info.substr(0, 6);
}

} // namespace

void showCandidates(const Candidate* candidates) {
    shown = candidates;
}

void drawCandidateLine(int position, ColorRole role) {
    if (!shown)
        return;
    const Candidate& c = shown[position];
    std::string line;
    if (c.description) {
        line = c.description->text.str();
        line += c.description->next ? c.description->next->text.str() : blanks(40);
    }
    line = line.substr(0, 78);
    if (role == MenuSelected) {
        setAttribute(color(NormalText));
        drawEntryHeader(nullptr, nullptr, "Description file had extension " + c.extension.str());
        // The details are written through a full-screen window, so the browser's window and cursor
        // are saved here and put back before the entry itself is written.
        ScreenWindow kept = screen.window;
        int x = whereX();
        int y = whereY();
        setWindow(1, 1, ScreenColumns, screen.rows);
        setAttribute(color(NormalText));
        gotoXY(2, screen.rows - 1);
        writeText(dateAndMark(c));
        setWindow(kept.left, kept.top, kept.right, kept.bottom);
        gotoXY(x, y);
    }
    setAttribute(color(role));
    writeText(line);
    setAttribute(color(NormalText));
}

} // namespace velkor
