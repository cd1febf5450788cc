// The command-line options: what each one takes, and the run it starts.
#include "shell/command_line.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

#include "base/options.h"
#include "base/text.h"
#include "platform/cp437.h"
#include "platform/drives.h"
#include "shell/command_line_list.h"
#include "shell/command_line_update.h"
#include "shell/find_ranges.h"

namespace velkor {

namespace {

// Turns the words of a command line into one run and its exit code. runCommandLine picks the
// option by the first word, splitWords sorts the remaining words into positional arguments, named
// values and flags, and the option's own function checks them and fills a request for runUpdate,
// runFind or runList. Helpers report trouble as a message, where an empty string means none, and
// badArgument turns the message into exit code 2. Nothing is run until the whole line has been
// accepted.
constexpr std::string_view Usage =
    "Usage: velkor [OPTIONFILE]        the full-screen disk catalogue\n"
    "       velkor -- OPTIONFILE       an option file whose name starts with \"--\"\n"
    "       velkor --update X: [--label LABEL] [--replace] [--repair] [--catalog FILE]\n"
    "                      [--options OPTIONFILE]\n"
    "                                  read drive X into the catalogue file, nothing asked;\n"
    "                                  --repair writes over a catalogue file cut short\n"
    "       velkor --find [PATTERN] [CRITERIA] [--format F] [--raw] [--catalog FILE]\n"
    "                 [--options OPTIONFILE]\n"
    "                                  the catalogued entries that every criterion finds\n"
    "       velkor --list [--format lines|tsv|jsonl|csv] [--raw] [--catalog FILE]\n"
    "                 [--options OPTIONFILE]\n"
    "                                  the listing through the line formats, or every entry\n"
    "       velkor --drives [--raw] [OPTIONFILE]\n"
    "                                  the drive map in effect: letter, folder, label, ready\n"
    "       velkor --help | --version\n"
    "Criteria of --find (all given must hold), as the Find menu matches them:\n"
    "  PATTERN, --name PATTERN    names and paths, * and ?       --name '*.TXT'\n"
    "  --keyword WORD             a keyword; '' none             --keyword 'GAME*'\n"
    "  --description PATTERN      the description; '' none       --description '*birthday*'\n"
    "  --size MIN..MAX            bytes, K M G, a side may go    --size 4G..\n"
    "  --date FROM..TO            YYYY-MM-DD, a side may go      --date 2024-05-01..\n"
    "  --volume PATTERN           only on volumes of that name   --volume 'BACKUP*'\n"
    "  --copies                   multiple copies                --copies --name '*.JPG'\n"
    "Formats: tsv (the default of --find), jsonl, csv; lines (the default of --list).\n"
    "  --format jsonl             one JSON object a line         --find '*' --format jsonl\n"
    "  --format csv               RFC 4180 with a header row     --list --format csv\n"
    "  --raw                      control characters in names as they are, not as ?\n"
    "Exit codes: 0 done, 1 failed or nothing found, 2 a bad option or argument.\n";

void print(std::FILE* to, std::string_view text) {
    // Written by length and not through a format string, so a percent sign in a folder or file
    // name comes out as it is.
    std::fwrite(text.data(), 1, text.size(), to);
}

int badArgument(std::string_view what) {
    print(stderr, "velkor: " + std::string(what) + " (try velkor --help)\n");
    return 2;
}

// One drive a line whatever its folder and label hold: the label as UTF-8, control
// characters and bytes that are no UTF-8 as "?" (only tabs and line ends with --raw).
std::string shownOnOneLine(std::string_view text, bool raw) {
    // A line of --drives is split by tabs and ended by a newline, so those characters have to go
    // even with --raw: a folder named "A", tab, "B" would otherwise look like two columns.
    if (!raw)
        return withoutControls(text);
    std::string shown(text);
    for (char& c : shown)
        c = c == '\t' || c == '\n' || c == '\r' ? '?' : c;
    return shown;
}

int printDrives(bool raw) {
    for (int i = 0; i < driveCount(); ++i) {
        char letter = static_cast<char>('A' + i);
        std::string root = driveRoot(letter);
        // A letter without a root has no line, so the output may jump from A to C.
        if (root.empty())
            continue;
        std::string label;
        int found = findVolumeLabel(letter, label);
        std::string line(1, letter);
        // The label and the ready state are independent columns: a drive without a label can be
        // ready, and only DriveNotReady from findVolumeLabel makes it "not ready".
        line +=
            ":  " + shownOnOneLine(root, raw) + "\t" +
            (label.empty() ? std::string("(no label)") : shownOnOneLine(cp437ToUtf8(label), raw)) +
            "\t" + (found == DriveNotReady ? "not ready" : "ready") + "\n";
        print(stdout, line);
    }
    // Warnings go to stderr, which keeps stdout to one drive a line for scripts, and they leave
    // the exit code at 0.
    for (const std::string& warning : driveMapWarnings())
        print(stderr, "velkor: " + warning + "\n");
    return 0;
}

// The words after the option: its positional arguments, the named ones it accepts and the
// flags given.
struct OptionWords {
    std::vector<std::string> positional;
    std::map<std::string, std::string> named;
    std::vector<std::string> flags;
    bool has(const std::string& flag) const {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }
};

bool among(const std::vector<std::string>& names, const std::string& word) {
    return std::find(names.begin(), names.end(), word) != names.end();
}

// Splits the words after the option: at most positionals positional ones (and at least
// required), the named ones with their values, the flags alone. Empty problem when they are
// what it takes.
std::string splitWords(const std::vector<std::string>& arguments, std::size_t positionals,
                       const std::vector<std::string>& names, OptionWords& out,
                       const std::vector<std::string>& flags = {},
                       std::size_t required = std::string::npos) {
    // Left out, required equals positionals, so the count is exact: --update passes 1 and must get
    // one drive. --find and --list pass 0, which makes their positional arguments optional.
    if (required == std::string::npos)
        required = positionals;
    const std::string& option = arguments[0];
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word.starts_with("--")) {
            // Flags are looked up before named options because they take no value; the word after
            // a flag is sorted on its own. For --find '*.TXT' --raw --size 4G.. this gives one
            // positional, the flag --raw and --size with the value "4G..".
            if (among(flags, word)) {
                if (out.has(word))
                    return word + " given twice";
                out.flags.push_back(word);
                continue;
            }
            if (!among(names, word))
                return "unknown option " + word + " for " + option;
            // Checked before the index moves on, as the value is read from the next element. That
            // element is taken whatever it holds, so a value may be empty or begin with "--".
            if (i + 1 >= arguments.size())
                return word + " needs a value";
            if (out.named.count(word))
                return word + " given twice";
            out.named[word] = arguments[++i];
            continue;
        }
        // Tested before the word is added: with positionals at 0, as for --list, the first plain
        // word is already refused.
        if (out.positional.size() == positionals)
            return "too many arguments for " + option + ": " + word;
        out.positional.push_back(word);
    }
    if (out.positional.size() < required)
        return option + " needs an argument";
    return {};
}

// An option left out and one given an empty value both come back empty here; where the difference
// matters, given is used instead.
std::string named(const OptionWords& words, const std::string& name) {
    auto found = words.named.find(name);
    return found == words.named.end() ? std::string() : found->second;
}

// "X:" or "X" for a drive letter; 0 for anything else.
char driveLetter(const std::string& word) {
    // Lengths 1 and 2 remain after this test, the second only with a colon: "c:" and "C" both give
    // 'C', while "CD", "1:" and an empty word give 0.
    if (word.empty() || word.size() > 2 || (word.size() == 2 && word[1] != ':'))
        return 0;
    char c = word[0];
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    return c >= 'A' && c <= 'Z' ? c : 0;
}

// Takes its own copy of the arguments because --replace is cut out of them before splitWords sees
// the rest. The search begins after the option itself, so the list must hold at least that one
// word, which runCommandLine ensures. Only the first --replace is removed; a second one reaches
// splitWords, which does not know it and refuses the line.
int runUpdateOption(std::vector<std::string> arguments) {
    // --replace stands alone, without a value.
    auto replace = std::find(arguments.begin() + 1, arguments.end(), "--replace");
    const bool replacing = replace != arguments.end();
    if (replacing)
        arguments.erase(replace);
    OptionWords words;
    std::string problem =
        splitWords(arguments, 1, {"--label", "--catalog", "--options"}, words, {"--repair"});
    if (!problem.empty())
        return badArgument(problem);
    UpdateRequest request;
    // The index is valid because splitWords has already refused a line without a drive.
    request.drive = driveLetter(words.positional[0]);
    if (!request.drive)
        return badArgument("not a drive: " + words.positional[0]);
    request.label = named(words, "--label");
    if (request.label.size() > 11)
        return badArgument("a volume label has at most 11 characters: " + request.label);
    request.catalogName = named(words, "--catalog");
    request.optionFile = named(words, "--options");
    request.replace = replacing;
    request.repair = words.has("--repair");
    return runUpdate(request);
}

// Keeps "not given" apart from "given as empty": --keyword '' asks for entries without a keyword,
// while leaving --keyword out sets no condition at all.
std::optional<std::string> given(const OptionWords& words, const std::string& name) {
    auto found = words.named.find(name);
    if (found == words.named.end())
        return std::nullopt;
    return found->second;
}

// The criteria of --find; empty problem when they are sound.
std::string findCriteria(const OptionWords& words, FindCriteria& c) {
    // A plain pattern is the short form of --name, so both end in the same criterion and giving
    // both is refused rather than letting one win.
    c.name = given(words, "--name");
    if (!words.positional.empty()) {
        if (c.name)
            return "--find takes a pattern or --name, not both";
        c.name = words.positional[0];
    }
    c.keyword = given(words, "--keyword");
    c.description = given(words, "--description");
    c.volume = given(words, "--volume");
    c.copies = words.has("--copies");
    // The flag records that a range was asked for, separately from its limits. The parser fills
    // both limits and returns a message, which is passed on unchanged.
    if (auto size = given(words, "--size")) {
        c.sized = true;
        if (std::string problem = parseSizeRange(*size, c.smallest, c.largest); !problem.empty())
            return problem;
    }
    if (auto date = given(words, "--date")) {
        c.dated = true;
        if (std::string problem = parseDateRange(*date, c.earliest, c.latest); !problem.empty())
            return problem;
    }
    // splitWords was told that no positional is required, so a bare --find gets this far and is
    // stopped here. One criterion of any kind is enough, --copies alone included; --format or
    // --raw are not criteria.
    if (!c.name && !c.keyword && !c.description && !c.volume && !c.sized && !c.dated && !c.copies)
        return "--find needs an argument";
    return {};
}

std::string outputFormat(const OptionWords& words, bool find, ListRequest& request) {
    std::string format = named(words, "--format");
    // Only --list knows "lines", and it is also its default. Thus --list alone sets lines, --list
    // --format csv clears it and picks Csv, --find alone gets Tsv, and --find --format lines falls
    // through to the error, whose text then leaves "lines" out.
    request.lines = !find && (format.empty() || format == "lines");
    if (format.empty() || request.lines || format == "tsv")
        request.format = EntryFormat::Tsv;
    else if (format == "jsonl")
        request.format = EntryFormat::Jsonl;
    else if (format == "csv")
        request.format = EntryFormat::Csv;
    else
        return "--format takes " + std::string(find ? "" : "lines, ") +
               "tsv, jsonl or csv: " + format;
    return {};
}

int runListOption(const std::vector<std::string>& arguments, bool find) {
    OptionWords words;
    std::vector<std::string> names = {"--catalog", "--options", "--format"};
    if (find)
        names.insert(names.end(),
                     {"--name", "--keyword", "--description", "--size", "--date", "--volume"});
    std::vector<std::string> flags = {"--raw"};
    if (find)
        flags.push_back("--copies");
    // The steps run only while problem is empty, so the first mistake is the one reported and a
    // later check never works on words that failed to split.
    std::string problem = splitWords(arguments, find ? 1 : 0, names, words, flags, 0);
    ListRequest request;
    if (problem.empty() && find)
        problem = findCriteria(words, request.criteria);
    if (problem.empty())
        problem = outputFormat(words, find, request);
    if (!problem.empty())
        return badArgument(problem);
    request.raw = words.has("--raw");
    request.catalogName = named(words, "--catalog");
    request.optionFile = named(words, "--options");
    return find ? runFind(request) : runList(request);
}

} // namespace

// No arguments, a plain option file name and a lone "--" all mean the full-screen program, so this
// is false for them; fullScreenArguments then prepares the list.
bool isCommandLine(const std::vector<std::string>& arguments) {
    return !arguments.empty() && arguments[0].starts_with("--") && arguments[0] != "--";
}

std::vector<std::string> fullScreenArguments(std::vector<std::string> arguments) {
    // Only the first "--" goes: "-- --odd.opt" leaves "--odd.opt" as the option file name.
    if (!arguments.empty() && arguments[0] == "--")
        arguments.erase(arguments.begin());
    return arguments;
}

int runCommandLine(const std::vector<std::string>& arguments) {
    // Needs at least one argument, as isCommandLine guarantees; at throws on an empty list. The
    // option has to come first: "--raw --find" is refused as an unknown option.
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
        OptionWords words;
        std::string problem = splitWords(arguments, 1, {}, words, {"--raw"}, 0);
        if (!problem.empty())
            return badArgument(problem);
        // printDrives takes no file name, so the choice is left in the shared shell state before
        // it is called.
        shell.optionFileName =
            words.positional.empty() ? std::string("VELK.OPT") : words.positional[0];
        return printDrives(words.has("--raw"));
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
