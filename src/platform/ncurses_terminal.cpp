// The real terminal: shows the cell screen through ncursesw and decodes its keys.
#include <curses.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <cwchar>

#include "platform/cp437.h"
#include "platform/real_platform.h"
#include "platform/sound.h"
#include "platform/terminal.h"

namespace {

// PC colour numbers (blue = 1, red = 4) to curses colour numbers.
constexpr short pcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Keeps curses in step with a PC text screen. While active_ is set, present turns the cells into
// curses characters, with attributeFor choosing colour pair and attributes, and readKey turns
// curses input into PC key codes through extendedCode. begin must come first, since it makes the
// colour pairs that attributeFor later picks by the same formula. pending_ carries the second half
// of an extended key from one readKey call to the next.
class NcursesTerminal : public Terminal {
  public:
    void begin() override {
        if (active_)
            return;
        // Comes before initscr, because ncursesw takes the character encoding from the locale in
        // force.
        std::setlocale(LC_ALL, "");
        setenv("ESCDELAY", "25", 0);
        initscr();
        // Ctrl+C and the like now arrive as key codes instead of raising signals.
        raw();
        noecho();
        // Without this Enter would arrive as 10; now it stays 13, the same code extendedCode gives
        // for KEY_ENTER.
        nonl();
        keypad(stdscr, TRUE);
        // Escape also begins the sequences of arrow and function keys, so curses waits 25 ms for
        // more bytes before it reports a lone Escape.
        set_escdelay(25);
        curs_set(0);
        colors_ = has_colors() ? COLORS : 0;
        if (colors_ > 0) {
            start_color();
            int pairs = 0;
            bool bright = colors_ >= 16;
            for (int bg = 0; bg < 8; ++bg)
                for (int fg = 0; fg < 16; ++fg) {
                    // The 1 is added because pair 0 is the terminal's default. Yellow on blue (fg
                    // 14, bg 1) is pair 31, and the highest is 7 * 16 + 15 + 1 = 128.
                    int pair = bg * 16 + fg + 1;
                    if (pair >= COLOR_PAIRS)
                        continue;
                    short f = static_cast<short>(pcToCurses[fg & 7] + (bright && fg >= 8 ? 8 : 0));
                    init_pair(static_cast<short>(pair), f, pcToCurses[bg]);
                    ++pairs;
                }
        }
        active_ = true;
    }

    void end() override {
        if (!active_)
            return;
        curs_set(1);
        endwin();
        active_ = false;
    }

    void present(const ScreenImage& image) override {
        if (!active_)
            return;
        for (int row = 0; row < image.rows && row < LINES; ++row)
            for (int col = 0; col < image.columns && col < COLS; ++col) {
                const Cell& c = (*image.cells)[static_cast<std::size_t>(row * image.columns + col)];
                wchar_t w[2] = {static_cast<wchar_t>(cp437ToUnicode(c.ch)), 0};
                cchar_t cc;
                attr_t a = 0;
                short pair = 0;
                attributeFor(c.attr, image.textMode, a, pair);
                setcchar(&cc, w, a, pair, nullptr);
                mvadd_wch(row, col, &cc);
            }
        // The cursor is placed after the cells, since each mvadd_wch moves it.
        if (image.cursorVisible) {
            curs_set(1);
            // The image counts rows and columns from 1, curses from 0.
            move(image.cursorRow - 1, image.cursorColumn - 1);
        } else {
            curs_set(0);
        }
        refresh();
    }

    // Blocks until a key with a PC code comes. An extended key takes two calls: Up gives 0, then
    // 72.
    int readKey() override {
        if (pending_ >= 0) {
            int k = pending_;
            pending_ = -1;
            return k;
        }
        for (;;) {
            wint_t ch = 0;
            int r = get_wch(&ch);
            if (r == ERR)
                continue;
            if (r == KEY_CODE_YES) {
                int second = extendedCode(static_cast<int>(ch));
                if (second < 0)
                    continue;
                if (second >= 256)
                    return second - 256; // a plain key delivered as a curses key code
                pending_ = second;
                return 0;
            }
            if (ch == 127)
                return 8;
            if (ch < 128)
                return static_cast<int>(ch);
            // A character with no code page 437 equivalent is dropped and the wait goes on.
            int cp = unicodeToCp437(static_cast<char32_t>(ch));
            if (cp > 0)
                return cp;
        }
    }

    bool keyWaiting() override {
        // The second half of an extended key counts as waiting, though curses no longer holds it.
        if (pending_ >= 0)
            return true;
        nodelay(stdscr, TRUE);
        int c = getch();
        // Blocking input must be restored here, because readKey relies on get_wch to wait.
        nodelay(stdscr, FALSE);
        if (c == ERR)
            return false;
        // The key was only looked at; it goes back for readKey to fetch.
        ungetch(c);
        return true;
    }

    int terminalRows() override { return active_ ? LINES : 25; }
    int terminalColors() override { return colors_; }
    // active_ stays set, unlike in end, so that resume knows there is a screen to bring back.
    void suspend() override {
        if (active_)
            endwin();
    }
    void resume() override {
        if (active_) {
            refresh();
            clearok(stdscr, TRUE);
        }
    }

  private:
    void attributeFor(std::uint8_t attr, int mode, attr_t& a, short& pair) {
        int fg = attr & 15;
        // Three bits only: bit 7 of the attribute is blink, not a bright background.
        int bg = (attr >> 4) & 7;
        a = (attr & 0x80) ? A_BLINK : 0;
        if ((mode & 0xFF) == 7) {
            // A monochrome adapter: normal, bright, reverse, underline or invisible.
            int base = attr & 0x77;
            // The blink bit is masked out of these tests, so 0x88 is as invisible as 0x08. Then
            // 0x70 gives reverse, and 0x09 gives underline with bold.
            if (base == 0x00 || (attr & 0x7F) == 0x08 || base == 0x77)
                a |= A_INVIS;
            else if (bg == 7 && (fg & 7) == 0)
                a |= A_REVERSE;
            else if ((fg & 7) == 1)
                a |= A_UNDERLINE;
            if (fg & 8)
                a |= A_BOLD;
            pair = 0;
            return;
        }
        if ((mode & 0xFF) == 2) {
            // Black-and-white text: the colours as greys.
            int lum = [](int c) { return (c & 8) ? 15 : ((c & 7) == 0 ? 0 : 7); }(fg);
            fg = lum;
            bg = bg == 0 ? 0 : 7;
        }
        if (colors_ == 0) {
            // With no colours, a background number above the foreground's shows as reverse: 0x70
            // is reversed, 0x07 is not.
            if (bg > fg)
                a |= A_REVERSE;
            if (fg & 8)
                a |= A_BOLD;
            pair = 0;
            return;
        }
        if (colors_ < 16 && (fg & 8))
            a |= A_BOLD;
        // Below 16 colours the bright bit has already become bold, so 0x1E uses pair 23 with
        // A_BOLD instead of pair 31.
        pair = static_cast<short>(bg * 16 + (colors_ < 16 ? (fg & 7) : fg) + 1);
        // begin skipped pairs the terminal has no room for, so these cells fall back to the
        // default pair.
        if (pair >= COLOR_PAIRS)
            pair = 0;
    }

    // The second code of an extended key; 256 + code for a key that is plain; -1 to skip.
    static int extendedCode(int key) {
        switch (key) {
        case KEY_UP:
            return 72;
        case KEY_DOWN:
            return 80;
        case KEY_LEFT:
            return 75;
        case KEY_RIGHT:
            return 77;
        case KEY_HOME:
            return 71;
        case KEY_END:
            return 79;
        case KEY_PPAGE:
            return 73;
        case KEY_NPAGE:
            return 81;
        case KEY_IC:
            return 82;
        case KEY_DC:
            return 83;
        case KEY_BTAB:
            return 15;
        case KEY_BACKSPACE:
            return 256 + 8;
        case KEY_ENTER:
            return 256 + 13;
        case KEY_RESIZE:
            return -1;
        default:
            // F1 to F10 run from 59 to 68.
            if (key >= KEY_F(1) && key <= KEY_F(10))
                return 59 + (key - KEY_F(1));
            return -1;
        }
    }

    bool active_ = false;
    int colors_ = 0;
    int pending_ = -1;
};

// Has no pitch to offer: a tone becomes a silence of the same length, so timing is kept.
class ConsoleSound : public Sound {
  public:
    void tone(int, int ms) override { pause(ms); }
    void pause(int ms) override {
        if (ms > 0) {
            struct timespec ts {
                // 1500 ms splits into 1 s and 500000000 ns, as tv_nsec must stay below one second.
                ms / 1000, (ms % 1000) * 1000000L
            };
            nanosleep(&ts, nullptr);
        }
    }
    void bell() override { beep(); }
    bool canPlayTones() override { return false; }
};

} // namespace

Terminal& ncursesTerminal() {
    static NcursesTerminal t;
    return t;
}

Sound& consoleSound() {
    static ConsoleSound s;
    return s;
}
