// Installs the seams that reach the real machine.
#include "platform/terminal/real_terminal.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/real/mapped_drives.h"
#include "platform/terminal.h"

namespace velkor {

namespace {

// Fills the shared platform object with pointers to the implementations that use the real clock,
// environment, drives, process, printer and sound. The objects are statics, so the pointers stay
// valid after the installer returns. The terminal is optional and comes last.
class LocalClock : public Clock {
  public:
    LocalTime now() override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
        return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                         tm.tm_hour,        tm.tm_min,     tm.tm_sec};
    }
};

class ProcessEnvironment : public Environment {
  public:
    explicit ProcessEnvironment(std::vector<std::string> args) : args_(std::move(args)) {}
    const std::vector<std::string>& arguments() override { return args_; }
    std::string variable(const std::string& name) override {
        const char* v = std::getenv(name.c_str());
        return v ? std::string(v) : std::string();
    }
    [[noreturn]] void exitProcess(int code) override { std::exit(code); }

  private:
    std::vector<std::string> args_;
};

} // namespace

void installRealPlatform(std::vector<std::string> arguments, bool withTerminal) {
    // Statics are built once: a second call would keep the first call's arguments.
    static LocalClock clock;
    static ProcessEnvironment environment(std::move(arguments));
    Platform& p = platform();
    p.clock = &clock;
    p.environment = &environment;
    p.drives = &mappedDrives();
    p.process = &posixProcess();
    p.printer = &pipePrinter();
    p.sound = &consoleSound();
    // Without a terminal the pointer is left as it was, and the screen isn't taken over.
    if (!withTerminal)
        return;
    p.terminal = &ncursesTerminal();
    p.terminal->begin();
}

} // namespace velkor
