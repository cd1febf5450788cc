// The command-line options: what each one takes, and the run it starts.
#include "shell/command_line.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

#include "base/options.h"
#include "platform/drives.h"
#include "shell/command_line_list.h"
#include "shell/command_line_update.h"

namespace velkor {

namespace {

constexpr std::string_view Usage =
    "Usage: velkor [OPTIONFILE]        the full-screen disk catalogue\n"
    "       velkor -- OPTIONFILE       an option file whose name starts with \"--\"\n"
    "       velkor --update X: [--label LABEL] [--replace] [--catalog FILE]\n"
    "                      [--options OPTIONFILE]\n"
    "                                  read drive X into the catalogue file, nothing asked\n"
    "       velkor --find PATTERN [--catalog FILE] [--options OPTIONFILE]\n"
    "                                  the catalogued names matching PATTERN (* and ?)\n"
    "       velkor --list [--catalog FILE] [--options OPTIONFILE]\n"
    "                                  the listing through the line formats\n"
    "       velkor --drives [OPTIONFILE]\n"
    "                                  the drive map in effect: letter, folder, label, ready\n"
    "       velkor --help | --version\n"
    "Exit codes: 0 done, 1 failed or nothing found, 2 a bad option or argument.\n";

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

// The words after the option: its positional arguments and the named ones it accepts.
struct OptionWords {
    std::vector<std::string> positional;
    std::map<std::string, std::string> named;
};

// Splits the words after the option; empty problem when they are what it takes.
std::string splitWords(const std::vector<std::string>& arguments, std::size_t positionals,
                       const std::vector<std::string>& names, OptionWords& out) {
    const std::string& option = arguments[0];
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word.starts_with("--")) {
            bool known = false;
            for (const std::string& name : names)
                known = known || name == word;
            if (!known)
                return "unknown option " + word + " for " + option;
            if (i + 1 >= arguments.size())
                return word + " needs a value";
            if (out.named.count(word))
                return word + " given twice";
            out.named[word] = arguments[++i];
            continue;
        }
        if (out.positional.size() == positionals)
            return "too many arguments for " + option + ": " + word;
        out.positional.push_back(word);
    }
    if (out.positional.size() < positionals)
        return option + " needs an argument";
    return {};
}

std::string named(const OptionWords& words, const std::string& name) {
    auto found = words.named.find(name);
    return found == words.named.end() ? std::string() : found->second;
}

// "X:" or "X" for a drive letter; 0 for anything else.
char driveLetter(const std::string& word) {
    if (word.empty() || word.size() > 2 || (word.size() == 2 && word[1] != ':'))
        return 0;
    char c = word[0];
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    return c >= 'A' && c <= 'Z' ? c : 0;
}

int runUpdateOption(std::vector<std::string> arguments) {
    // --replace stands alone, without a value.
    auto replace = std::find(arguments.begin() + 1, arguments.end(), "--replace");
    const bool replacing = replace != arguments.end();
    if (replacing)
        arguments.erase(replace);
    OptionWords words;
    std::string problem = splitWords(arguments, 1, {"--label", "--catalog", "--options"}, words);
    if (!problem.empty())
        return badArgument(problem);
    UpdateRequest request;
    request.drive = driveLetter(words.positional[0]);
    if (!request.drive)
        return badArgument("not a drive: " + words.positional[0]);
    request.label = named(words, "--label");
    if (request.label.size() > 11)
        return badArgument("a volume label has at most 11 characters: " + request.label);
    request.catalogName = named(words, "--catalog");
    request.optionFile = named(words, "--options");
    request.replace = replacing;
    return runUpdate(request);
}

int runListOption(const std::vector<std::string>& arguments, bool find) {
    OptionWords words;
    std::string problem = splitWords(arguments, find ? 1 : 0, {"--catalog", "--options"}, words);
    if (!problem.empty())
        return badArgument(problem);
    ListRequest request;
    if (find)
        request.pattern = words.positional[0];
    request.catalogName = named(words, "--catalog");
    request.optionFile = named(words, "--options");
    return find ? runFind(request) : runList(request);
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
    if (option == "--update")
        return runUpdateOption(arguments);
    if (option == "--list")
        return runListOption(arguments, false);
    if (option == "--find")
        return runListOption(arguments, true);
    return badArgument("unknown option " + option);
}

} // namespace velkor
