// VELKOR: a full-screen disk catalogue.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/lifecycle.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (velkor::isCommandLine(arguments)) {
        velkor::installRealPlatform(arguments, false);
        return velkor::runCommandLine(arguments);
    }
    velkor::installRealPlatform(velkor::fullScreenArguments(arguments), true);
    velkor::runProgram();
}
