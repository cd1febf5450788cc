// The selection browser: page geometry, the counter, the prompt and the key loop.
#include "browse/browser.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/keys.h"
#include "base/text.h"
#include "browse/details.h"
#include "browse/list_print.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace velkor {

namespace {

constexpr int CounterStart = 57;

struct Page {
    int columns = 1;
    int count = 1;
    int rows = 1;
    int pageSize = 1;
    int first = 1;
    int last = 1;
    int counterColumn = CounterStart;
};

int screenLines() {
    return screen.rows;
}

void useWholeScreen() {
    setWindow(1, 1, ScreenColumns, screenLines());
}

void setPageOf(Page& pg, int position) {
    pg.first = (position - 1) / pg.pageSize * pg.pageSize + 1;
    pg.last = std::min(pg.first + pg.pageSize - 1, pg.count);
}

int pageNumber(const Page& pg, int position) {
    return (position - 1) / pg.pageSize + 1;
}

// Entries run down each column first; list row r is screen row r + 4.
void drawEntry(const Page& pg, DrawLine drawLine, int position, ColorRole role) {
    int offset = position - pg.first;
    useWholeScreen();
    gotoXY(2 + offset / pg.rows * (78 / pg.columns), offset % pg.rows + 5);
    drawLine(position, role);
}

void writeCounter(Page& pg, int index) {
    std::string text = rightAligned(index, 7) + "/" + std::to_string(pg.count) + "  " +
                       std::to_string(pageNumber(pg, index)) + "/" +
                       std::to_string(pageNumber(pg, pg.count)) + "  ";
    // A count too long for the columns from 57 moves the counter left rather than letting
    // it wrap onto the status line.
    pg.counterColumn = std::min(CounterStart, ScreenColumns + 1 - static_cast<int>(text.size()));
    useWholeScreen();
    setAttribute(color(NormalText));
    gotoXY(pg.counterColumn, screenLines() - 1);
    writeText(text);
}

void writeCounterIndex(const Page& pg, int index) {
    useWholeScreen();
    setAttribute(color(NormalText));
    gotoXY(pg.counterColumn, screenLines() - 1);
    writeText(rightAligned(index, 7));
}

void drawPage(Page& pg, int flags, const std::string& prompt, DrawLine drawLine, int index) {
    if (flags & LiveStart)
        drawScreenFrame();
    setAttribute(color(NormalText));
    setWindow(1, 5, ScreenColumns, screenLines() - 1);
    clearCurrentWindow();
    for (int p = pg.first; p <= pg.last; ++p)
        drawEntry(pg, drawLine, p, NormalText);
    showStatus(prompt);
    writeCounter(pg, index);
}

// What the rest of the program expects to find: the working window in NormalText.
void leaveBrowserScreen() {
    setWorkingWindow();
    setAttribute(color(NormalText));
}

// One command: a plain key, or the second code of an extended key.
void readCommand(int& code, bool& extended) {
    code = readKeyWithPrompt();
    extended = code == 0;
    if (extended)
        code = readKeyRaw();
}

bool isReturnKey(int code, int flags) {
    int upper = code < 256 ? std::toupper(code) : code;
    if (upper == KeyEnter)
        return flags & SelectMode;
    if (upper == KeyEsc)
        return true;
    return (upper == 'F' || upper == 'S' || upper == 'V') && (flags & MoreKeys);
}

// Moves index for an extended key; true when the whole page has to be drawn again.
bool moveCursor(Page& pg, int flags, int code, int& index) {
    switch (code) {
    case KeyUp:
        if (index > 1)
            --index;
        return false;
    case KeyDown:
        if (index < pg.count)
            ++index;
        return false;
    case KeyLeft:
        if (index - pg.rows >= 1)
            index -= pg.rows;
        return false;
    case KeyRight:
        if (index + pg.rows <= pg.count)
            index += pg.rows;
        return false;
    case KeyHome:
        index = pg.first;
        return false;
    case KeyEnd:
        index = pg.last;
        return false;
    case KeyPgUp:
        index = std::max(pg.first - pg.pageSize, 1);
        return false;
    case KeyPgDn:
        index = std::min(pg.last + 1, pg.count);
        return false;
    case KeyCtrlHome:
        index = 1;
        setPageOf(pg, 1);
        return true;
    case KeyCtrlEnd:
        index = pg.count;
        setPageOf(pg, pg.count);
        return true;
    case KeyF5:
        if (!(flags & AllowPrint))
            return false;
        leaveBrowserScreen();
        printToMenu();
        return true;
    case KeyF9:
        if (flags & ClosestMatch)
            return false;
        leaveBrowserScreen();
        showBrowserDetails(flags);
        return true;
    default:
        return false;
    }
}

// No key moves the cursor further than one page, so one turn is enough.
bool keepOnPage(Page& pg, int index) {
    if (index < pg.first) {
        pg.last = pg.first - 1;
        pg.first -= pg.pageSize;
        return true;
    }
    if (index > pg.last) {
        pg.first = pg.last + 1;
        pg.last = std::min(pg.first + pg.pageSize - 1, pg.count);
        return true;
    }
    return false;
}

// The screen took fewer rows (a terminal made smaller): the page height follows, and the
// page is the one that holds the cursor's entry.
bool fitToScreen(Page& pg, int index) {
    int rows = std::max(screenLines() - 6, 1);
    if (rows == pg.rows)
        return false;
    pg.rows = rows;
    pg.pageSize = pg.rows * pg.columns;
    setPageOf(pg, index);
    return true;
}

const char* levelWord(int flags) {
    if (flags & ClosestMatch)
        return "closest match";
    if (flags & VolumeLevel)
        return "Volume";
    if (flags & SubdirLevel)
        return "Subdirectory";
    return "File";
}

} // namespace

std::string browserPrompt(int flags, std::string_view verb) {
    std::string prompt;
    if (flags & SelectMode)
        prompt = std::string("Select ") + levelWord(flags) + " to " + std::string(verb);
    prompt += "  [ESC]exit  ";
    if (flags & AllowPrint)
        prompt += "[F5]print  ";
    if (!(flags & ClosestMatch))
        prompt += "[F9]details";
    if (flags & MoreKeys)
        prompt += "  [V],[S],[F]more";
    if (prompt.size() > 70)
        prompt.resize(70);
    return prompt;
}

void selectEntry(int& index, int flags, int columns, int count, std::string_view verb,
                 DrawLine drawLine, char& key) {
    key = static_cast<char>(KeyEsc);
    if (count < 1 || !drawLine)
        return;
    std::string prompt = browserPrompt(flags, verb);
    Page pg;
    pg.columns = std::clamp(columns, 1, 4);
    pg.count = count;
    pg.rows = std::max(screenLines() - 6, 1);
    pg.pageSize = pg.rows * pg.columns;
    index = std::clamp(index, 1, count);
    setPageOf(pg, index);
    drawPage(pg, flags, prompt, drawLine, index);

    int code = -1;
    bool extended = false;
    bool highlighted = false;
    if (flags & LiveStart) {
        readCommand(code, extended);
        index = 1;
        if (pg.first != 1) {
            setPageOf(pg, 1);
            drawPage(pg, flags, prompt, drawLine, index);
        }
    }
    for (;;) {
        if (code >= 0 && !extended && isReturnKey(code, flags)) {
            // The caller relies on the level's cursor naming the entry under the cursor.
            if (!highlighted)
                drawEntry(pg, drawLine, index, MenuSelected);
            key = static_cast<char>(code);
            leaveBrowserScreen();
            return;
        }
        if (code >= 0 && extended) {
            drawEntry(pg, drawLine, index, NormalText);
            bool redraw = moveCursor(pg, flags, code, index);
            redraw = keepOnPage(pg, index) || redraw;
            redraw = fitToScreen(pg, index) || redraw;
            if (redraw)
                drawPage(pg, flags, prompt, drawLine, index);
        }
        writeCounterIndex(pg, index);
        drawEntry(pg, drawLine, index, MenuSelected);
        highlighted = true;
        readCommand(code, extended);
    }
}

} // namespace velkor
