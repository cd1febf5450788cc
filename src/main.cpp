// VELKOR: a full-screen disk catalogue.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/lifecycle.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (velkor::isCommandLine(arguments)) {
        velkor::installRealPlatform(arguments, false);
        const int code = velkor::runCommandLine(arguments);
        // Every file is closed by now: handing the catalogue's memory back record by record
        // would only delay the exit, so the process ends without it.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    velkor::installRealPlatform(velkor::fullScreenArguments(arguments), true);
    velkor::runProgram();
}
