// Installs the seams that reach the real machine.
#include "platform/real_platform.h"

#include <cstdlib>
#include <ctime>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/mapped_drives.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/terminal.h"

namespace velkor {

namespace {

// Connects the platform object to the real machine and then starts the terminal. The clock and
// environment live here as statics, and the other implementations come from accessor functions.
class LocalClock : public Clock {
  public:
    LocalTime now() override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                         tm.tm_hour,        tm.tm_min,     tm.tm_sec};
    }
};

class ProcessEnvironment : public Environment {
  public:
    ProcessEnvironment(int argc, char** argv) {
        // Starts at 1 to skip the program name, so an argc of 3 yields two arguments, copied into
        // strings.
        for (int i = 1; i < argc; ++i)
            args_.emplace_back(argv[i]);
    }
    const std::vector<std::string>& arguments() override { return args_; }
    std::string variable(const std::string& name) override {
        // An unset variable and an empty one both come back as an empty string.
        const char* v = std::getenv(name.c_str());
        return v ? std::string(v) : std::string();
    }
    [[noreturn]] void exitProcess(int code) override { std::exit(code); }

  private:
    std::vector<std::string> args_;
};

} // namespace

void installRealPlatform(int argc, char** argv) {
    static LocalClock clock;
    static ProcessEnvironment environment(argc, argv);
    Platform& p = platform();
    p.clock = &clock;
    p.environment = &environment;
    p.drives = &mappedDrives();
    p.printer = &pipePrinter();
    p.sound = &consoleSound();
    p.terminal = &ncursesTerminal();
    // Runs last because it takes over the screen, and it ends the process if the terminal can't be
    // used.
    p.terminal->begin();
}

} // namespace velkor
