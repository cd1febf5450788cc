// The command-line options: usage, version and the drive map in effect.
#include "shell/command_line.h"

#include <cstdio>
#include <string_view>

#include "base/options.h"
#include "platform/drives.h"

namespace velkor {

namespace {

constexpr std::string_view Usage =
    "Usage: velkor [OPTIONFILE]        the full-screen disk catalogue\n"
    "       velkor -- OPTIONFILE       an option file whose name starts with \"--\"\n"
    "       velkor --drives [OPTIONFILE]\n"
    "                                  the drive map in effect: letter, folder, label, ready\n"
    "       velkor --help | --version\n";

void print(std::FILE* to, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), to);
}

int badArgument(std::string_view what) {
    print(stderr, "velkor: " + std::string(what) + " (try velkor --help)\n");
    return 2;
}

int printDrives() {
    for (int i = 0; i < driveCount(); ++i) {
        char letter = static_cast<char>('A' + i);
        std::string root = driveRoot(letter);
        if (root.empty())
            continue;
        std::string label;
        int found = findVolumeLabel(letter, label);
        std::string line(1, letter);
        line += ":  " + root + "\t" + (label.empty() ? std::string("(no label)") : label) + "\t" +
                (found == DriveNotReady ? "not ready" : "ready") + "\n";
        print(stdout, line);
    }
    for (const std::string& warning : driveMapWarnings())
        print(stderr, "velkor: " + warning + "\n");
    return 0;
}

} // namespace

bool isCommandLine(const std::vector<std::string>& arguments) {
    return !arguments.empty() && arguments[0].starts_with("--") && arguments[0] != "--";
}

std::vector<std::string> fullScreenArguments(std::vector<std::string> arguments) {
    if (!arguments.empty() && arguments[0] == "--")
        arguments.erase(arguments.begin());
    return arguments;
}

int runCommandLine(const std::vector<std::string>& arguments) {
    const std::string& option = arguments.at(0);
    if (option == "--help") {
        print(stdout, Usage);
        return 0;
    }
    if (option == "--version") {
        print(stdout, "velkor 1.0\n");
        return 0;
    }
    if (option == "--drives") {
        if (arguments.size() > 2)
            return badArgument("too many arguments for --drives: " + arguments[2]);
        shell.optionFileName = arguments.size() == 2 ? arguments[1] : std::string("VELK.OPT");
        return printDrives();
    }
    return badArgument("unknown option " + option);
}

} // namespace velkor
