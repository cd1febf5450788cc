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

} // namespace velkor
