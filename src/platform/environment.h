// The process seam: command-line arguments, environment variables, the end of the process.
#pragma once

#include <string>
#include <vector>

namespace velkor {

class Environment {
  public:
    virtual ~Environment() = default;
    // The arguments after the program name.
    virtual const std::vector<std::string>& arguments() = 0;
    // The value of an environment variable, empty when unset.
    virtual std::string variable(const std::string& name) = 0;
    // Ends the process with the code; never returns.
    [[noreturn]] virtual void exitProcess(int code) = 0;
};

// The command interpreter the environment names in COMSPEC, else "COMMAND.COM": the viewer
// a new option file starts with, and the one an emptied viewer name falls back to.
std::string commandInterpreter();

// True when the environment's locale (LC_ALL, else LC_CTYPE, else LANG) names UTF-8: the
// command line then reads and writes UTF-8, else CP437.
bool localeIsUtf8();

} // namespace velkor
