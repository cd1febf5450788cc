// The real terminal: shows the cell screen through ncursesw and decodes its keys.
#include "platform/terminal/ncurses_terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <langinfo.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "base/keys.h"
#include "platform/cp437.h"
#include "platform/terminal/real_terminal.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal_restore.h"
#include "platform/terminal/terminal_style.h"

namespace velkor {

namespace {

// How long get_wch waits before looking for a resize again.
constexpr int ResizePollMs = 100;

bool hasCapability(const char* s) {
    return s != nullptr && s != reinterpret_cast<char*>(-1);
}

std::string capability(const char* name) {
    const char* s = tigetstr(name);
    return hasCapability(s) ? std::string(s) : std::string();
}

void restoreAtExit() {
    restoreTerminalNow();
}

[[noreturn]] void cannotUseTerminal(const char* terminalType) {
    const char* term = terminalType ? terminalType : std::getenv("TERM");
    std::fprintf(stderr, "VELKOR cannot use this terminal (TERM=%s).\n", term ? term : "");
    std::exit(1);
}

} // namespace

NcursesTerminal::NcursesTerminal(NcursesTerminalSetup setup) : setup_(setup) {}

NcursesTerminal::~NcursesTerminal() {
    if (setup_.realTerminal || !screen_)
        return; // the real one lives until the process ends; endProgram gave it back
    if (active_)
        end();
    delscreen(screen_);
}

void NcursesTerminal::select() {
    if (screen_)
        set_term(screen_);
}

void NcursesTerminal::begin() {
    if (active_)
        return;
    std::FILE* in = setup_.input ? setup_.input : stdin;
    std::FILE* out = setup_.output ? setup_.output : stdout;
    if (setup_.realTerminal) {
        std::setlocale(LC_ALL, "");
        rememberTerminalState(fileno(out));
        // Before curses starts, so that it leaves these signals to us.
        installTerminalSignalHandlers();
        static bool registered = false;
        if (!registered)
            std::atexit(restoreAtExit);
        registered = true;
    }
    if (!screen_) {
        screen_ = newterm(setup_.terminalType, out, in);
        if (!screen_)
            cannotUseTerminal(setup_.terminalType);
        // Without cursor addressing (TERM=dumb) nothing of the screen could be shown, and
        // the program would wait for keys in front of an empty terminal.
        set_term(screen_);
        if (!hasCapability(tigetstr("cup"))) {
            endwin();
            cannotUseTerminal(setup_.terminalType);
        }
    }
    select();
    // Without a UTF-8 locale the box characters cannot reach the terminal as such.
    const char* codeset = nl_langinfo(CODESET);
    unicodeOutput_ = codeset && std::string_view(codeset) == "UTF-8";
    raw(); // Ctrl+C, Ctrl+Z and Ctrl+\ are keys, not signals
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(25);
    curs_set(0);
    cursorState_ = 0;
    colors_ = 0;
    if (has_colors() && start_color() == OK)
        colors_ = COLORS;
    bindExtendedKeys();
    if (setup_.realTerminal) {
        setTerminalRestoreSequence(capability("sgr0") + capability("cnorm") + capability("rmkx") +
                                   capability("rmcup"));
        setTerminalTakenOver(true);
    }
    active_ = true;
    suspended_ = false;
    repaintAll_ = true;
}

void NcursesTerminal::bindExtendedKeys() {
    for (const NamedKey& key : terminfoExtendedKeys()) {
        const char* s = tigetstr(key.name);
        if (!hasCapability(s) || !*s)
            continue;
        int code = key_defined(s);
        if (code == 0 && define_key(s, nextKeyCode_) == OK)
            code = nextKeyCode_++;
        // A description that gives the same sequence to a plain key keeps the plain key.
        if (code > 0 && decoder_.decodeKeyCode(code).count == 0)
            decoder_.bind(code, key.second);
    }
    // Sequences the terminal's description does not know: bound only where they clash
    // with nothing curses already recognises.
    for (const SequenceKey& key : fallbackSequences()) {
        if (key_defined(key.bytes) != 0)
            continue;
        if (define_key(key.bytes, nextKeyCode_) == OK)
            decoder_.bind(nextKeyCode_++, key.second);
    }
}

void NcursesTerminal::end() {
    if (!active_)
        return;
    select();
    if (!suspended_) {
        curs_set(1);
        endwin();
    }
    active_ = false;
    suspended_ = false;
    if (setup_.realTerminal)
        setTerminalTakenOver(false);
}

void NcursesTerminal::suspend() {
    if (!active_ || suspended_)
        return;
    select();
    curs_set(1);
    endwin();
    suspended_ = true;
    if (setup_.realTerminal)
        setTerminalTakenOver(false);
}

void NcursesTerminal::resume() {
    if (!active_ || !suspended_)
        return;
    select();
    if (setup_.realTerminal)
        setTerminalTakenOver(true);
    suspended_ = false;
    cursorState_ = -1;
    repaintAll_ = true;
    clearok(curscr, TRUE);
    // The terminal may have changed size while another program had it.
    struct winsize ws;
    std::FILE* out = setup_.output ? setup_.output : stdout;
    if (ioctl(fileno(out), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resize_term(ws.ws_row, ws.ws_col);
    doupdate();
    if (haveImage_ && waitUntilItFits())
        paint();
}

bool NcursesTerminal::handleResize() {
    if (!setup_.realTerminal || !takeTerminalResized())
        return false;
    struct winsize ws;
    std::FILE* out = setup_.output ? setup_.output : stdout;
    if (ioctl(fileno(out), TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resize_term(ws.ws_row, ws.ws_col);
    // The user took fewer rows on a terminal that was too short: one that grew again gives
    // the screen its rows back (the screen takes no more than it was set to).
    if (acceptedTerminalRows_ > 0 && haveImage_ && COLS >= 80 && LINES > imageRows_)
        rowsToApply_ = LINES;
    repaintAll_ = true;
    showingNotice_ = false;
    clearok(curscr, TRUE);
    return true;
}

void NcursesTerminal::resizeForTest(int columns, int rows) {
    select();
    resize_term(rows, columns);
    repaintAll_ = true;
    showingNotice_ = false;
}

int NcursesTerminal::terminalRows() {
    if (!active_)
        return 25;
    select();
    return LINES;
}

int NcursesTerminal::acceptedRows() {
    int rows = rowsToApply_;
    rowsToApply_ = 0;
    announcedRows_ = 0;
    return rows;
}

void NcursesTerminal::present(const ScreenImage& image) {
    if (!active_ || suspended_ || !image.cells || image.rows < 1 ||
        image.cells->size() < static_cast<std::size_t>(image.rows * 80))
        return;
    select();
    cells_ = *image.cells;
    imageRows_ = image.rows;
    textMode_ = image.textMode;
    cursorVisible_ = image.cursorVisible;
    cursorColumn_ = image.cursorColumn;
    cursorRow_ = image.cursorRow;
    haveImage_ = true;
    handleResize();
    if (waitUntilItFits())
        paint();
}

bool NcursesTerminal::waitUntilItFits() {
    for (;;) {
        if (terminalFits(imageRows_, COLS, LINES)) {
            if (showingNotice_) {
                showingNotice_ = false;
                repaintAll_ = true;
            }
            return true;
        }
        if (acceptedColumns_ == COLS && acceptedTerminalRows_ == LINES) {
            // The user took these rows for this size already: the screen layer shrinks
            // every screen that comes taller.
            rowsToApply_ = LINES;
            return true;
        }
        showSizeNotice();
        wtimeout(stdscr, ResizePollMs);
        wint_t ch = 0;
        int r = timedGetKey(ch, true);
        endOnNotedSignal();
        if (inputLost_)
            return false;
        handleResize();
        if (r == OK && leavesAtSizeNotice(static_cast<int>(ch), COLS, LINES))
            leaveProgram(sizeNoticeText(imageRows_, COLS, LINES));
        if (r == OK && ch == 27 && canUseTerminalRows(COLS, LINES)) {
            acceptedColumns_ = COLS;
            acceptedTerminalRows_ = LINES;
            rowsToApply_ = LINES;
            showingNotice_ = false;
            repaintAll_ = true;
            return true;
        }
        // Every other key is typed blind and dropped.
    }
}

void NcursesTerminal::showSizeNotice() {
    if (showingNotice_)
        return;
    showingNotice_ = true;
    repaintAll_ = true;
    werase(stdscr);
    wattrset(stdscr, A_NORMAL);
    auto lines = wrapText(sizeNoticeText(imageRows_, COLS, LINES), std::max(COLS, 1));
    for (int i = 0; i < static_cast<int>(lines.size()) && i < LINES; ++i)
        mvwaddstr(stdscr, i, 0, lines[static_cast<std::size_t>(i)].c_str());
    if (cursorState_ != 0) {
        curs_set(0);
        cursorState_ = 0;
    }
    wnoutrefresh(stdscr);
    doupdate();
}

int NcursesTerminal::pairFor(int fg, int bg) {
    if (colors_ <= 0 || fg < 0 || bg < 0)
        return 0;
    int pair = alloc_pair(fg, bg);
    return pair < 0 ? 0 : pair;
}

void NcursesTerminal::paint() {
    // A terminal with fewer rows than the screen shows its rows from the top and the
    // screen's last row (border and status) as its own last row.
    int viewRows = std::min(imageRows_, LINES);
    int columns = std::min(80, COLS);
    bool full = repaintAll_ || sentMode_ != textMode_ || sentRows_ != viewRows ||
                sent_.size() != static_cast<std::size_t>(viewRows * 80);
    if (full) {
        werase(stdscr); // a larger terminal shows blanks outside the screen
        sent_.assign(static_cast<std::size_t>(viewRows * 80), Cell{});
        sentRows_ = viewRows;
        sentMode_ = textMode_;
    }
    cellsSent_ = 0;
    for (int row = 0; row < viewRows; ++row) {
        int source = (viewRows < imageRows_ && row == viewRows - 1) ? imageRows_ - 1 : row;
        // A wide character covers the cell after it: a row that holds one, now or as sent,
        // is sent whole once anything in it changed, so that no half of one is left.
        const Cell* now = &cells_[static_cast<std::size_t>(source * 80)];
        Cell* sentRow = &sent_[static_cast<std::size_t>(row * 80)];
        bool wholeRow = false;
        if (!full && unicodeOutput_) {
            bool wide = false, changed = false;
            for (int col = 0; col < columns; ++col) {
                wide = wide || now[col].unicode || sentRow[col].unicode;
                changed = changed || !(now[col] == sentRow[col]);
            }
            wholeRow = wide && changed;
        }
        for (int col = 0; col < columns; ++col) {
            const Cell& cell = now[col];
            Cell& was = sentRow[col];
            if (!full && !wholeRow && was == cell)
                continue;
            was = cell;
            ++cellsSent_;
            // A wide character is shown only with its right half beside it.
            auto showsWide = [&](int c) {
                const char32_t u = now[c].unicode;
                return u && u != WideRest && c + 1 < columns && now[c + 1].unicode == WideRest &&
                       ::wcwidth(static_cast<wchar_t>(u)) == 2;
            };
            if (unicodeOutput_ && cell.unicode == WideRest && col > 0 && showsWide(col - 1))
                continue; // the wide character before it covers it
            TerminalStyle style = terminalStyle(cell.attr, textMode_, colors_);
            attr_t a = A_NORMAL;
            if (style.bold)
                a |= A_BOLD;
            if (style.blink)
                a |= A_BLINK;
            if (style.reverse)
                a |= A_REVERSE;
            if (style.underline)
                a |= A_UNDERLINE;
            if (style.invisible)
                a |= A_INVIS;
            int pair = pairFor(style.fg, style.bg);
            wchar_t shown = unicodeOutput_ ? static_cast<wchar_t>(cp437ToUnicode(cell.ch))
                                           : static_cast<wchar_t>(cp437ToAscii(cell.ch));
            if (unicodeOutput_ && cell.unicode && cell.unicode != WideRest &&
                (showsWide(col) || ::wcwidth(static_cast<wchar_t>(cell.unicode)) == 1))
                shown = static_cast<wchar_t>(cell.unicode);
            wchar_t text[2] = {shown, 0};
            cchar_t cc;
            setcchar(&cc, text, a, 0, &pair);
            mvwadd_wch(stdscr, row, col, &cc);
        }
    }
    repaintAll_ = false;
    int cursorRow = cursorRow_ - 1;
    if (viewRows < imageRows_ && cursorRow == imageRows_ - 1)
        cursorRow = viewRows - 1;
    bool visible = cursorVisible_ && cursorRow >= 0 && cursorRow < viewRows && cursorColumn_ >= 1 &&
                   cursorColumn_ <= columns;
    if (visible)
        wmove(stdscr, cursorRow, cursorColumn_ - 1);
    int state = visible ? 1 : 0;
    if (state != cursorState_) {
        curs_set(state);
        cursorState_ = state;
    }
    wnoutrefresh(stdscr);
    doupdate();
}

int NcursesTerminal::timedGetKey(wint_t& ch, bool waiting) {
    auto start = std::chrono::steady_clock::now();
    int r = wget_wch(stdscr, &ch);
    if (r != ERR || !waiting) {
        quickErrors_ = 0;
        return r;
    }
    // A wait that ends at once, again and again, with the input readable and still nothing
    // read: the input is at its end (the terminal went away without a hang-up, or it is
    // a file). A wait cut short by a signal leaves the input unreadable and is not counted.
    bool quick =
        std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ResizePollMs / 4);
    struct pollfd p {
        fileno(setup_.input ? setup_.input : stdin), POLLIN, 0
    };
    bool readable = poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL));
    if (quick && readable)
        ++quickErrors_;
    else
        quickErrors_ = 0;
    if (quickErrors_ >= 20) {
        if (setup_.realTerminal) {
            end();
            std::raise(SIGHUP); // ends the process as a hang-up does
        }
        inputLost_ = true;
    }
    return ERR;
}

bool NcursesTerminal::fetchKeys(int waitMs) {
    for (;;) {
        endOnNotedSignal();
        // A resize while waiting for a key redraws from the last image at once.
        if (handleResize() && haveImage_ && waitUntilItFits())
            paint();
        if (announceNewRows())
            return true;
        wtimeout(stdscr, waitMs < 0 ? ResizePollMs : waitMs);
        wint_t ch = 0;
        int r = timedGetKey(ch, waitMs < 0);
        if (r == ERR) {
            endOnNotedSignal(); // a hang-up, or a signal that cut the wait short
            if (waitMs >= 0)
                return false;
            if (inputLost_) {
                pending_.push_back(27);
                return true;
            }
            continue;
        }
        DecodedKey key = r == KEY_CODE_YES ? decoder_.decodeKeyCode(static_cast<int>(ch))
                         : ch == 27        ? escOrAltKey()
                                           : KeyDecoder::decodeCharacter(static_cast<char32_t>(ch));
        if (key.count == 0)
            continue;
        for (int i = 0; i < key.count; ++i)
            pending_.push_back(key.codes[static_cast<std::size_t>(i)]);
        return true;
    }
}

// Rows taken at the size notice reach the screen at the next flush; the key that tells of
// them makes a waiting list redraw in its new geometry at once.
bool NcursesTerminal::announceNewRows() {
    if (rowsToApply_ == 0 || announcedRows_ == rowsToApply_)
        return false;
    announcedRows_ = rowsToApply_;
    pending_.push_back(0);
    pending_.push_back(KeyResized);
    return true;
}

// ncurses hands an Esc alone once the escape delay passed without a known sequence; a
// character already waiting behind it came with it, as Alt plus a key.
DecodedKey NcursesTerminal::escOrAltKey() {
    wtimeout(stdscr, 0);
    wint_t next = 0;
    int r = wget_wch(stdscr, &next);
    if (r == ERR)
        return plainKey(27);
    if (r == KEY_CODE_YES)
        return {}; // Alt with a function or cursor key: nothing the program offers
    return KeyDecoder::decodeAltCharacter(static_cast<char32_t>(next));
}

void NcursesTerminal::endOnNotedSignal() {
    if (setup_.realTerminal)
        runEndingSignalHandler();
}

int NcursesTerminal::readKey() {
    endOnNotedSignal();
    if (!active_)
        return 27;
    select();
    while (pendingRead_ >= pending_.size()) {
        pending_.clear();
        pendingRead_ = 0;
        fetchKeys(-1);
    }
    return pending_[pendingRead_++];
}

int NcursesTerminal::inputDescriptor() {
    return active_ ? fileno(setup_.input ? setup_.input : stdin) : -1;
}

bool NcursesTerminal::keyWaiting() {
    endOnNotedSignal();
    if (!active_)
        return false;
    select();
    if (pendingRead_ < pending_.size())
        return true;
    pending_.clear();
    pendingRead_ = 0;
    return fetchKeys(0);
}

std::string NcursesTerminal::shownRow(int row) {
    std::string text;
    if (!active_)
        return text;
    select();
    for (int col = 0; col < COLS; ++col) {
        cchar_t cc;
        wchar_t w[16] = {};
        attr_t a = 0;
        short pair = 0;
        if (mvwin_wch(stdscr, row, col, &cc) != OK || getcchar(&cc, w, &a, &pair, nullptr) == ERR) {
            text += '?';
            continue;
        }
        int c = unicodeToCp437(static_cast<char32_t>(w[0]));
        text += static_cast<char>(c < 0 ? '?' : c);
    }
    return text;
}

Terminal& ncursesTerminal() {
    static NcursesTerminal t;
    return t;
}

} // namespace velkor
