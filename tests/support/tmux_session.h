// Runs the real program in a detached tmux session of its own and reads its screen back:
// the harness of the end-to-end tests.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_tree.h"

namespace velkor {

// The look of one cell as the terminal shows it. Colours are terminal colour numbers
// (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, 8-15 bright),
// -1 for the terminal's default.
struct TmuxCellStyle {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool invisible = false;
};

// One tmux server (its own socket, so tests run in parallel) with one session whose pane
// runs the program in a fresh temporary folder. Everything is torn down by the destructor.
class TmuxSession {
  public:
    // True when tmux can be run; e2e tests skip themselves otherwise.
    static bool available();

    explicit TmuxSession(int columns = 80, int rows = 25);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The temporary folder the program runs in (created empty, removed at the end).
    const std::filesystem::path& folder() const { return folder_; }

    // Starts VELKOR_BINARY (or another program) in folder() with the arguments, in a UTF-8
    // locale and a 256-colour terminal type. Returns false when tmux refused. The exit
    // code of a program ended by a signal is 128 + the signal, as a shell gives it.
    bool start(const std::vector<std::string>& arguments = {});
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments);

    // Keys by tmux name ("Enter", "Escape", "Up", "F9", "C-Home", "BTab") or literal text.
    void sendKey(const std::string& tmuxKeyName);
    void sendText(std::string_view text);
    // Raw bytes, as a terminal would deliver them (escape sequences).
    void sendBytes(std::string_view bytes);

    // The screen now: one string per row, each cell as its code page 437 byte (characters
    // without one read as '?'), padded with blanks to the width of the pane.
    std::vector<std::string> screen();
    // Row r (1-based) of the screen now, and columns [from, to] (1-based, inclusive) of it.
    std::string row(int r);
    std::string text(int r, int from, int to);
    // The style of every cell now: styles()[row - 1][column - 1].
    std::vector<std::vector<TmuxCellStyle>> styles();
    // The screen as readable UTF-8 text, for failure messages.
    std::string dump();

    // Polls the screen until the condition holds or the time is up; true when it held.
    bool waitUntil(const std::function<bool(const std::vector<std::string>&)>& condition,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits for the text to appear on screen row r starting at column (0: anywhere in it).
    bool waitForText(int r, std::string_view text, int column = 0,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits for the text anywhere on the screen.
    bool waitForScreenText(std::string_view text,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The exit code once the program has ended, waiting at most the timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The exit code if the program has ended.
    std::optional<int> exitCode();
    // Whether the program is still running.
    bool running();

    // Resizes the pane (the program gets SIGWINCH).
    void resize(int columns, int rows);
    // Sends a signal to the program.
    void signal(int signalNumber);
    // The program's process id: the last of the line of processes under the pane (the
    // program, or a program it runs); 0 when there is none.
    int programPid();

    int columns() const { return columns_; }
    int rows() const { return rows_; }

  private:
    std::string tmux(const std::vector<std::string>& arguments, int* status = nullptr,
                     bool capture = true);
    std::string capture(bool withEscapes);

    TempTree folderTree_;
    TempTree controlTree_; // the exit code and the socket land here, outside folder_
    std::string socket_;
    std::filesystem::path folder_;
    std::filesystem::path control_;
    int columns_;
    int rows_;
    bool started_ = false;
};

// Converts UTF-8 text to code page 437 bytes ('?' for characters without one).
std::string utf8ToCp437(std::string_view utf8);

} // namespace velkor
