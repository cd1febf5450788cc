// The process seam: running another program on the terminal, and the plain output the
// built-in TYPE gives while the full screen is away.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// The codes of a program that could not be started, as DOS numbers them.
inline constexpr int ProcessNotFound = 2;
inline constexpr int ProcessNoMemory = 8;

class Process {
  public:
    virtual ~Process() = default;
    // Runs the program argv[0] (looked up in PATH when it holds no "/") with the rest of
    // argv as its arguments, each passed as it is: no shell sees them. Waits until it ends
    // and returns its exit code (128 + the signal when a signal ended it), ProcessNotFound
    // when it could not be started, ProcessNoMemory when there was no memory to start it.
    // The program has the terminal; the caller leaves full-screen mode first.
    virtual int run(const std::vector<std::string>& argv) = 0;
    // Writes the bytes of the host file to the terminal as typedText gives them, or "File
    // not found" when it cannot be read. Ctrl+C does not end the program meanwhile.
    virtual void typeFile(const std::string& hostPath) = 0;
    // "Press [ENTER] to continue" as plain output, then waits for Enter.
    virtual void waitForEnter() = 0;
};

// The same through the current seam; run gives ProcessNotFound when no seam is installed.
int runProgram(const std::vector<std::string>& argv);
void typeHostFile(const std::string& hostPath);
void waitForPlainEnter();

// Starts argv without a shell and waits for it, as Process::run describes; the real seam's
// way of running, also for tests that run a real program under the test seams. Ctrl+C and
// Ctrl+\ on the terminal reach the program only, never this one.
int spawnAndWait(const std::vector<std::string>& argv);

// The bytes of a file as TYPE may hand them to the terminal: a control character other than
// a tab or a line end (an escape sequence above all) would be obeyed by the terminal, so it
// becomes the character code page 437 draws for it, in UTF-8 ("?" where it draws none).
std::string typedText(std::string_view bytes);

// The real implementation: posix_spawn, and plain output on standard output.
Process& posixProcess();

} // namespace velkor
