// The ncursesw backend of the terminal seam, declared here so that tests can run it on
// pipes instead of the real terminal.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <curses.h>

#include "platform/terminal.h"
#include "platform/terminal/key_decoder.h"

namespace velkor {

struct NcursesTerminalSetup {
    // The terminal's streams and type; null for standard input and output and $TERM.
    std::FILE* input = nullptr;
    std::FILE* output = nullptr;
    const char* terminalType = nullptr;
    // The real terminal installs the signal handlers that give the terminal back.
    bool realTerminal = true;
};

class NcursesTerminal : public Terminal {
  public:
    explicit NcursesTerminal(NcursesTerminalSetup setup = {});
    ~NcursesTerminal() override;

    void begin() override;
    void end() override;
    // Sends the cells that differ from those last sent. When the terminal is smaller than
    // the screen it shows the size notice instead and waits until the terminal is large
    // enough or the user takes its rows with Esc.
    void present(const ScreenImage& image) override;
    int readKey() override;
    bool keyWaiting() override;
    int inputDescriptor() override;
    int terminalRows() override;
    int terminalColors() override { return colors_; }
    void suspend() override;
    void resume() override;
    int acceptedRows() override;

    // For tests on pipes: the size the terminal has from now on, as after a resize.
    void resizeForTest(int columns, int rows);
    // How many cells the last present() sent.
    int cellsSentLastTime() const { return cellsSent_; }
    // What terminal row r (0-based) shows now, as code page 437 bytes ('?' where none).
    std::string shownRow(int row);

  private:
    void select();
    // A SIGTERM or SIGHUP noted since: the program's handler for it ends the process here.
    void endOnNotedSignal();
    void bindExtendedKeys();
    // Takes a resize the terminal reported; true when there was one.
    bool handleResize();
    // Reads and decodes input into pending_; waitMs < 0 blocks. False when nothing came.
    bool fetchKeys(int waitMs);
    DecodedKey escOrAltKey();
    bool announceNewRows();
    // get_wch that notices an input at its end; waiting is false for a look without wait.
    int timedGetKey(wint_t& ch, bool waiting);
    // True when the screen can be drawn now (it fits, or its rows were accepted).
    bool waitUntilItFits();
    void showSizeNotice();
    void paint();
    int pairFor(int fg, int bg);

    NcursesTerminalSetup setup_;
    SCREEN* screen_ = nullptr;
    bool active_ = false;
    bool suspended_ = false;
    int colors_ = 0;
    bool unicodeOutput_ = true;
    KeyDecoder decoder_;
    int nextKeyCode_ = 20000;
    std::vector<int> pending_;
    std::size_t pendingRead_ = 0;

    // The last image, kept to redraw after a resize or a notice.
    std::vector<Cell> cells_;
    int imageRows_ = 0;
    int textMode_ = 3;
    bool cursorVisible_ = false;
    int cursorColumn_ = 1;
    int cursorRow_ = 1;
    bool haveImage_ = false;

    // What the terminal shows now: the cells of the rows drawn, by terminal position.
    std::vector<Cell> sent_;
    int sentRows_ = 0;
    int sentMode_ = -1;
    bool repaintAll_ = true;
    int cursorState_ = -1;
    int cellsSent_ = 0;
    int quickErrors_ = 0;
    bool inputLost_ = false; // tests on pipes: Esc from then on

    // Esc on the size notice: the terminal size it was given for, and the rows to hand
    // to the screen layer.
    int acceptedColumns_ = 0;
    int acceptedTerminalRows_ = 0;
    int rowsToApply_ = 0;
    int announcedRows_ = 0; // rowsToApply_ as told with KeyResized
    bool showingNotice_ = false;
};

} // namespace velkor
