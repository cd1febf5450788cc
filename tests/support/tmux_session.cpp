// The tmux harness of the end-to-end tests: start, type, read the screen, wait for the end.
#include "support/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/cp437.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace velkor {

namespace {

// Runs a program without a shell and returns what it wrote to standard output. A command
// that starts the tmux server must not capture: the server would inherit the pipe and
// keep it open.
std::string runCaptured(const std::vector<std::string>& argv, int* status, bool capture = true) {
    // The status is the exit code, or -1 when the program could not be started or was ended by a
    // signal.
    int out[2];
    // Without capture both ends are /dev/null, so the steps below stay the same: the read meets
    // the end at once and the result is empty.
    if (!capture) {
        out[0] = open("/dev/null", O_RDONLY);
        out[1] = open("/dev/null", O_WRONLY);
    } else if (pipe(out) != 0) {
        if (status)
            *status = -1;
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The pointers refer to the strings in argv, which outlive the spawn. The list has to end with
    // a null pointer.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Searches PATH for the program. Failure comes back as the return value, not through errno.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end before reading, or the pipe would never report its end.
    close(out[1]);
    std::string result;
    if (rc == 0) {
        char buffer[4096];
        ssize_t n;
        // Read to the end before waiting: a child that fills the pipe blocks until someone reads,
        // and waiting first would then never finish. A read interrupted by a signal is repeated.
        while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                result.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int waitStatus = -1;
    if (rc == 0)
        while (waitpid(pid, &waitStatus, 0) < 0 && errno == EINTR) {
        }
    if (status)
        *status = rc == 0 && WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    return result;
}

// Inside single quotes the shell takes everything literally except the quote itself, which is
// written by closing, adding an escaped quote and reopening: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Decodes one UTF-8 character at i, advancing i; U+FFFD for a broken sequence.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The high bits of the first byte tell how many bytes follow: 0xC3 gives 1, 0xE2 gives 2, 0xF0
    // gives 3. A continuation byte in first place, such as 0x80, gives -1 and is skipped alone.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload of the first byte, 0x0F for two following bytes. E2 94 80 goes
    // from 0x2 to 0x94 to 0x2500, each step adding six bits.
    char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        if (i + static_cast<std::size_t>(k) >= s.size())
            break;
        cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Each character becomes exactly one byte, '?' when code page 437 lacks it, so byte positions in a
// row can serve as columns.
char cp437Of(char32_t cp) {
    int c = unicodeToCp437(cp);
    return static_cast<char>(c < 0 ? '?' : c);
}

std::string padded(std::string s, int width) {
    // Only lengthens; a longer string stays whole.
    if (static_cast<int>(s.size()) < width)
        s.append(static_cast<std::size_t>(width - static_cast<int>(s.size())), ' ');
    return s;
}

void applySgr(TmuxCellStyle& st, const std::vector<int>& p) {
    // An SGR sequence without parameters is a reset, like a single 0.
    if (p.empty()) {
        st = TmuxCellStyle();
        return;
    }
    // The parameters apply from left to right onto the style in force, so "0;1" clears everything
    // and then sets bold. Bright colours follow the eight plain ones: 95 gives 13. Codes not
    // listed change nothing.
    for (std::size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        if (v == 0)
            st = TmuxCellStyle();
        else if (v == 1)
            st.bold = true;
        else if (v == 4)
            st.underline = true;
        else if (v == 5 || v == 6)
            st.blink = true;
        else if (v == 7)
            st.reverse = true;
        else if (v == 8)
            st.invisible = true;
        else if (v == 22)
            st.bold = false;
        else if (v == 24)
            st.underline = false;
        else if (v == 25)
            st.blink = false;
        else if (v == 27)
            st.reverse = false;
        else if (v == 28)
            st.invisible = false;
        else if (v >= 30 && v <= 37)
            st.fg = v - 30;
        else if (v == 39)
            st.fg = -1;
        else if (v >= 40 && v <= 47)
            st.bg = v - 40;
        else if (v == 49)
            st.bg = -1;
        else if (v >= 90 && v <= 97)
            st.fg = v - 90 + 8;
        else if (v >= 100 && v <= 107)
            st.bg = v - 100 + 8;
        else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? st.fg : st.bg) = p[i + 2];
            // Steps over the two values just used. In "38;5;208" the 5 would otherwise be taken
            // for blink.
            i += 2;
        }
    }
}

} // namespace

std::string utf8ToCp437(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();)
        out += cp437Of(nextCodePoint(utf8, i));
    return out;
}

bool TmuxSession::available() {
    // Asking for the version needs no server. The status stays -1 when tmux cannot be started at
    // all.
    int status = -1;
    runCaptured({"tmux", "-V"}, &status);
    return status == 0;
}

TmuxSession::TmuxSession(int columns, int rows)
    : folder_(folderTree_.root()), control_(controlTree_.root()), columns_(columns), rows_(rows) {
    // A socket of its own in the control folder: parallel tests never meet, and nothing
    // is left behind when the folder goes.
    socket_ = (control_ / "tmux").string();
}

TmuxSession::~TmuxSession() {
    // Without a start there is no server on this socket to end.
    if (started_)
        tmux({"kill-server"});
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments, int* status,
                              bool capture) {
    // -u makes tmux use UTF-8, -S selects this session's own server, and the empty configuration
    // keeps the user's settings out of the tests.
    std::vector<std::string> argv{"tmux", "-u", "-S", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runCaptured(argv, status, capture);
}

bool TmuxSession::start(const std::vector<std::string>& arguments) {
    return startProgram(VELKOR_BINARY, arguments);
}

bool TmuxSession::startProgram(const std::string& program,
                               const std::vector<std::string>& arguments) {
    // A small shell waits for the program and writes its exit code to a file: tmux alone
    // sometimes marks a pane dead without ever learning the status.
    std::string command = "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color ";
    command.append(shellQuote(program));
    for (const auto& a : arguments) {
        command.push_back(' ');
        command.append(shellQuote(a));
    }
    command.append("; echo $? > ");
    command.append(shellQuote((control_ / "status").string()));
    int status = -1;
    // One call carries all the commands, separated by ";" arguments: a server without a session
    // would exit between separate calls, and the options have to be set before the session opens
    // its pane. remain-on-exit keeps the last screen readable after the program ends, and an
    // escape-time of 0 passes Esc on without delay. Capture is off because this call starts the
    // server.
    tmux({"start-server",
          ";",
          "set-option",
          "-g",
          "remain-on-exit",
          "on",
          ";",
          "set-option",
          "-g",
          "escape-time",
          "0",
          ";",
          "set-option",
          "-g",
          "default-terminal",
          "tmux-256color",
          ";",
          "new-session",
          "-d",
          "-s",
          "e2e",
          "-x",
          std::to_string(columns_),
          "-y",
          std::to_string(rows_),
          "-c",
          folder_.string(),
          command},
         &status, false);
    // Set even when the status reports a failure, as the server may be up already and the
    // destructor has to end it.
    started_ = true;
    // Manual sizing leaves the window at the size that resize sets.
    if (status == 0)
        tmux({"set-option", "-t", "e2e", "window-size", "manual"});
    return status == 0;
}

void TmuxSession::sendKey(const std::string& tmuxKeyName) {
    tmux({"send-keys", "-t", "e2e", tmuxKeyName});
    // A pause longer than the program's escape delay keeps Esc apart from the next key.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
}

void TmuxSession::sendText(std::string_view text) {
    // -l sends the text literally: "Enter" is typed as five letters here, while sendKey presses
    // the key of that name.
    tmux({"send-keys", "-t", "e2e", "-l", std::string(text)});
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
}

void TmuxSession::sendBytes(std::string_view bytes) {
    std::vector<std::string> argv{"send-keys", "-t", "e2e", "-H"};
    char hex[3];
    // Each byte goes as its own two-digit argument for -H. The loop variable is unsigned so that
    // 0xE9 prints as "e9" and is not sign-extended first; the buffer holds two digits and the NUL.
    for (unsigned char c : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", c);
        argv.emplace_back(hex);
    }
    tmux(argv);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
}

std::string TmuxSession::capture(bool withEscapes) {
    // -p prints the pane to standard output, and -N keeps the spaces at the ends of lines.
    std::vector<std::string> argv{"capture-pane", "-p", "-N", "-t", "e2e"};
    if (withEscapes)
        argv.emplace_back("-e");
    return tmux(argv);
}

// Gives exactly rows_ rows in code page 437, each at least columns_ bytes long. When tmux fails
// the text is empty and all rows are blank.
std::vector<std::string> TmuxSession::screen() {
    std::string text = capture(false);
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < text.size() && static_cast<int>(rows.size()) < rows_) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        rows.push_back(
            padded(utf8ToCp437(std::string_view(text).substr(start, end - start)), columns_));
        start = end + 1;
    }
    while (static_cast<int>(rows.size()) < rows_)
        rows.push_back(std::string(static_cast<std::size_t>(columns_), ' '));
    return rows;
}

std::string TmuxSession::row(int r) {
    // Rows count from 1. Each call captures the screen anew, so two calls may see different
    // moments; use one screen() to compare rows.
    auto s = screen();
    return r >= 1 && r <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(r - 1)]
                                                     : std::string();
}

std::string TmuxSession::text(int r, int from, int to) {
    std::string line = row(r);
    // Both ends are included and count from 1, so 3 to 5 gives three characters. A range that does
    // not fit wholly gives an empty string, not a shortened one.
    if (from < 1 || to < from || to > static_cast<int>(line.size()))
        return {};
    return line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

std::vector<std::vector<TmuxCellStyle>> TmuxSession::styles() {
    std::string text = capture(true);
    std::vector<std::vector<TmuxCellStyle>> result;
    std::vector<TmuxCellStyle> line;
    // Lives outside the line handling because a style stays in force across line ends until an
    // escape sequence changes it.
    TmuxCellStyle current;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n') {
            line.resize(static_cast<std::size_t>(columns_), TmuxCellStyle());
            result.push_back(line);
            line.clear();
            ++i;
            continue;
        }
        if (c == '\033' && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t j = i + 2;
            std::vector<int> params;
            // -1 means that no digit has been seen, which tells an absent parameter from a written
            // 0. "1;;4" becomes 1, 0, 4, while a bare "m" leaves the list empty.
            int value = -1;
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                       text[j] == ';' || text[j] == ':')) {
                if (text[j] == ';' || text[j] == ':') {
                    params.push_back(value < 0 ? 0 : value);
                    value = -1;
                } else {
                    value = (value < 0 ? 0 : value) * 10 + (text[j] - '0');
                }
                ++j;
            }
            if (value >= 0 || !params.empty())
                params.push_back(value < 0 ? 0 : value);
            // Sequences with another final letter are stepped over without touching the style.
            if (j < text.size() && text[j] == 'm')
                applySgr(current, params);
            i = j + 1;
            continue;
        }
        if (c == '\033') {
            ++i; // other escapes (character sets) are skipped with their introducer
            continue;
        }
        // Decoded only to move i past all bytes of the character; each character makes one cell.
        nextCodePoint(text, i);
        line.push_back(current);
    }
    // A last line without a newline has not been stored by the loop.
    if (!line.empty())
        result.push_back(line);
    for (auto& l : result)
        l.resize(static_cast<std::size_t>(columns_), TmuxCellStyle());
    // Missing rows are added in the default style, so callers can index the whole screen.
    result.resize(static_cast<std::size_t>(rows_),
                  std::vector<TmuxCellStyle>(static_cast<std::size_t>(columns_)));
    return result;
}

std::string TmuxSession::dump() {
    // Left in UTF-8, not converted like screen(), so that it reads properly in a failure message.
    std::string text = capture(false);
    return "\n----- screen -----\n" + text + "------------------\n";
}

bool TmuxSession::waitUntil(const std::function<bool(const std::vector<std::string>&)>& condition,
                            std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before the clock is looked at, so the condition gets at least one try even with a
        // timeout of zero. Each round captures a new screen.
        if (condition(screen()))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

bool TmuxSession::waitForText(int r, std::string_view wanted, int column,
                              std::chrono::milliseconds timeout) {
    // Converted once, because the rows it is compared with are in code page 437.
    std::string cp(utf8ToCp437(wanted));
    return waitUntil(
        [&](const std::vector<std::string>& s) {
            // A row outside the screen counts as not there yet, and the wait goes on until the
            // timeout.
            if (r < 1 || r > static_cast<int>(s.size()))
                return false;
            const std::string& line = s[static_cast<std::size_t>(r - 1)];
            // A column of 0 or less accepts the text anywhere in the row; otherwise it has to
            // start exactly there, counted from 1.
            if (column <= 0)
                return line.find(cp) != std::string::npos;
            return line.compare(static_cast<std::size_t>(column - 1), cp.size(), cp) == 0;
        },
        timeout);
}

bool TmuxSession::waitForScreenText(std::string_view wanted, std::chrono::milliseconds timeout) {
    std::string cp(utf8ToCp437(wanted));
    return waitUntil(
        [&](const std::vector<std::string>& s) {
            // Rows are searched one by one, so text that wraps onto the next row is not found.
            for (const auto& line : s)
                if (line.find(cp) != std::string::npos)
                    return true;
            return false;
        },
        timeout);
}

std::optional<int> TmuxSession::exitCode() {
    std::ifstream file(control_ / "status");
    int code = -1;
    // The shell creates the file before echo fills it. Reading a number fails on the empty file,
    // so that moment still counts as running.
    if (file >> code)
        return code;
    return std::nullopt;
}

bool TmuxSession::running() {
    return !exitCode().has_value();
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looks for the code before the deadline, so a program that has already ended is reported
        // even with a timeout of zero.
        if (auto code = exitCode())
            return code;
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void TmuxSession::resize(int columns, int rows) {
    // screen() and styles() shape their results by these fields, so they have to change together
    // with the window.
    columns_ = columns;
    rows_ = rows;
    tmux({"resize-window", "-t", "e2e", "-x", std::to_string(columns), "-y", std::to_string(rows)});
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
}

int TmuxSession::programPid() {
    // The pane runs the waiting shell; the program is at the end of its line of children
    // (below a wrapper shell of the test's own, if any).
    std::string shell = tmux({"display-message", "-p", "-t", "e2e", "#{pane_pid}"});
    // Empty output from a failed call becomes 0, which skips the walk and returns 0.
    int pid = std::atoi(shell.c_str());
    int program = 0;
    // Follows the first child at each level, from shell to wrapper to program, until a process has
    // none. program stays 0 when the pane's shell has no child, so the shell itself is never
    // returned.
    while (pid > 0) {
        std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                               "/children");
        int child = 0;
        if (!(children >> child))
            break;
        program = pid = child;
    }
    return program;
}

void TmuxSession::signal(int signalNumber) {
    int pid = programPid();
    // Signal number aside, a pid of 0 would make kill address the test's own process group. The
    // waiting shell is not the target, so it can still write the exit code.
    if (pid > 0)
        kill(pid, signalNumber);
}

} // namespace velkor
