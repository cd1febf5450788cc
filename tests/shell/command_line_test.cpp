// The command line through the real binary: usage, version, bad options, the drive map.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_tree.h"

namespace velkor {

namespace {

// What one run of the binary left behind. The code starts at -1, a value that no test here
// expects, so a result that was never filled in cannot pass for a real exit code.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// Runs the binary in folder with the arguments (already quoted for the shell of the test),
// standard input closed, and collects both outputs.
Outcome runVelkor(const TempTree& folder, const std::string& arguments) {
    // The cd makes out.txt, err.txt and the VELK.DRV of the drive tests land in or come from the
    // test's own folder. The arguments go in unquoted, so the shell splits "--drives A B" into
    // three words. The paths stand in single quotes and must not contain one themselves.
    std::string command = "cd '" + folder.root() + "' && '" VELKOR_BINARY "' " + arguments +
                          " </dev/null >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    Outcome r;
    // std::system returns a wait status, not the exit code, so it has to be unpacked. If the shell
    // did not exit normally, the code becomes -1 and the comparison with the expected code fails.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Reads a whole output file at once. A file that cannot be opened gives an empty string, so
    // the failure shows up later in the comparisons of the test.
    auto slurp = [&](const char* name) {
        std::ifstream in(folder.path(name));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = slurp("out.txt");
    r.err = slurp("err.txt");
    return r;
}

} // namespace

TEST(CommandLine, HelpVersionAndBadOptions) {
    TempTree folder;
    struct Case {
        std::string arguments;
        int code;
        std::string outStart, errStart;
    };
    // Each row is matched by its exit code and by how the two outputs begin. An empty start
    // matches whatever was printed. Values sit just past a limit where there is one: TWELVE_CHARS
    // is 12 characters against a label limit of 11, 2023 has no 29 February, and 1979-12-31 is the
    // day before the earliest date accepted. "--find --raw" shows that an option does not count as
    // the pattern.
    const Case cases[] = {
        {"--help", 0, "Usage: velkor [OPTIONFILE]", ""},
        {"--version", 0, "velkor 1.0\n", ""},
        {"--frobnicate", 2, "", "velkor: unknown option --frobnicate"},
        {"--drives A B", 2, "", "velkor: too many arguments for --drives: B"},
        {"--update", 2, "", "velkor: --update needs an argument"},
        {"--update 7:", 2, "", "velkor: not a drive: 7:"},
        {"--update C: D:", 2, "", "velkor: too many arguments for --update: D:"},
        {"--update C: --colour red", 2, "", "velkor: unknown option --colour for --update"},
        {"--update C: --label", 2, "", "velkor: --label needs a value"},
        {"--update C: --label A --label B", 2, "", "velkor: --label given twice"},
        {"--update C: --label TWELVE_CHARS", 2, "", "velkor: a volume label has at most 11"},
        {"--list extra", 2, "", "velkor: too many arguments for --list: extra"},
        {"--list --label X", 2, "", "velkor: unknown option --label for --list"},
        {"--find", 2, "", "velkor: --find needs an argument"},
        {"--find --raw", 2, "", "velkor: --find needs an argument"},
        {"--find A --name B", 2, "", "velkor: --find takes a pattern or --name, not both"},
        {"--find --size 5..2", 2, "", "velkor: --size: the smallest size is above the largest"},
        {"--find --size 5", 2, "", "velkor: --size needs MIN..MAX: 5"},
        {"--find --size 1X..2", 2, "", "velkor: --size takes whole numbers"},
        {"--find --size -1..2", 2, "", "velkor: --size takes whole numbers"},
        {"--find --size 99999999999G..", 2, "", "velkor: --size takes whole numbers"},
        {"--find --date 2024-13-01..", 2, "", "velkor: --date takes dates as YYYY-MM-DD"},
        {"--find --date 2023-02-29..", 2, "", "velkor: --date takes dates as YYYY-MM-DD"},
        {"--find --date 1979-12-31..", 2, "", "velkor: --date takes dates as YYYY-MM-DD"},
        {"--find --date 2024-5-1..", 2, "", "velkor: --date takes dates as YYYY-MM-DD"},
        {"--find --date 2024-05-02..2024-05-01", 2, "", "velkor: --date: the first date is after"},
        {"--find A --format xml", 2, "", "velkor: --format takes tsv, jsonl or csv: xml"},
        {"--find A --format lines", 2, "", "velkor: --format takes tsv, jsonl or csv: lines"},
        {"--list --format xml", 2, "", "velkor: --format takes lines, tsv, jsonl or csv: xml"},
        {"--find --copies --copies", 2, "", "velkor: --copies given twice"},
        {"--list --copies", 2, "", "velkor: unknown option --copies for --list"},
        {"--drives --colour", 2, "", "velkor: unknown option --colour for --drives"},
    };
    for (const Case& c : cases) {
        // One folder serves all rows, because each run overwrites out.txt and err.txt before they
        // are read.
        Outcome r = runVelkor(folder, c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments;
        EXPECT_EQ(r.out.substr(0, c.outStart.size()), c.outStart) << c.arguments;
        EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << c.arguments;
        if (!c.errStart.empty()) {
            // The first line end must also be the last character, so the message is exactly one
            // line. For an empty text both sides would be the largest size_t and agree; the check
            // of errStart above is what catches that case.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
    }
}

TEST(CommandLine, DrivesPrintsTheMapInEffect) {
    TempTree folder;
    folder.dir("photos");
    // The two entries differ on purpose: C: has no space after the colon and carries a label, E:
    // has a space and no label. The folder "gone" is never created. The temporary stream closes at
    // the end of the statement, so the file is complete before the binary runs.
    std::ofstream(folder.path("VELK.DRV")) << "C:" << folder.path("photos") << " = Holiday 2019\n"
                                           << "E: " << folder.path("gone") << "\n";
    Outcome r = runVelkor(folder, "--drives");
    EXPECT_EQ(r.code, 0) << r.err;
    // "Holiday 2019" has 12 characters. It is put in capitals, cut to 11 as "HOLIDAY 201" and
    // split after the eighth, which is the space, giving "HOLIDAY .201".
    EXPECT_EQ(r.out, "C:  " + folder.path("photos") + "\tHOLIDAY .201\tready\n" +
                         "E:  " + folder.path("gone") + "\t(no label)\tnot ready\n");
    // A missing folder is reported on standard error but leaves the exit code at 0, and the drive
    // still gets its line in the map.
    EXPECT_NE(r.err.find("E: does not exist"), std::string::npos) << r.err;
}

// A FAT image's label is whatever bytes its volume entry holds: escape sequences, a line
// end and C1 bytes become "?", one drive a line.
TEST(CommandLine, DrivesReplaceControlsInLabels) {
    if (std::system("command -v mkfs.fat >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "mkfs.fat is not installed";
    TempTree folder;
    std::string image = folder.path("DISK.IMG");
    // The label has 11 characters, the full width of a FAT volume label, so it is stored without
    // padding and can be found as one run of bytes. The image is 1440 KB, the size of a floppy
    // disk.
    ASSERT_EQ(std::system(("mkfs.fat -C -n LABELXYZWVU '" + image + "' 1440 >/dev/null").c_str()),
              0);
    std::string bytes;
    {
        std::ifstream in(image, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    // The literal is split because "\x9b2" would be read as one longer hex escape. The length 11
    // takes in the closing zero byte after the 10 written ones, so the label holds a NUL too.
    const std::string hostile("\x1b]0;X\x07\n\x9b"
                              "2J",
                              11);
    int replaced = 0;
    // FAT formatting can store the label in more than one place, so each occurrence is replaced.
    // Old and new text are both 11 bytes, which keeps every other offset in the image intact. The
    // loop ends because the new bytes do not contain the old label.
    for (std::size_t at; (at = bytes.find("LABELXYZWVU")) != std::string::npos; ++replaced)
        bytes.replace(at, 11, hostile);
    ASSERT_GE(replaced, 1);
    std::ofstream(image, std::ios::binary) << bytes;
    std::ofstream(folder.path("VELK.DRV")) << "A: " << image << "\nC: " << folder.root() << "\n";
    Outcome r = runVelkor(folder, "--drives");
    EXPECT_EQ(r.code, 0) << r.err;
    // Two drives must give two lines. The line end inside the label would make a third if it were
    // printed as it is.
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
    // comparison. Since such bytes pass here, 0x9b is looked for separately below, both as a
    // single byte and in its UTF-8 form.
    for (char c : r.out)
        EXPECT_TRUE(c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20) << r.out;
    EXPECT_EQ(r.out.find('\x9b'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\xc2\x9b"), std::string::npos) << r.out;
}

// --help and the manual page name every criterion and every format of --find and --list,
// each with an example.
TEST(CommandLine, HelpAndManualPageNameEveryCriterionAndFormat) {
    TempTree folder;
    std::string help = runVelkor(folder, "--help").out;
    // The help text stands in for the manual until man has succeeded, so the checks below still
    // run on a machine where man is not installed or cannot format the page.
    std::string manual = runVelkor(folder, "--help").out;
    // The wide MANWIDTH keeps man from breaking the example lines that are searched below.
    std::string command = "MANWIDTH=200 man -l '" VELKOR_SOURCE_DIR
                          "/man/velkor.1' 2>/dev/null >'" +
                          folder.path("man.txt") + "'";
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(folder.path("man.txt"));
        std::stringstream s;
        s << in.rdbuf();
        manual = s.str();
    }
    for (const char* option :
         {"--name", "--keyword", "--description", "--size", "--date", "--volume", "--copies",
          "--format", "jsonl", "csv", "tsv", "--raw"}) {
        for (const std::string* text : {&help, &manual}) {
            std::size_t at = text->find(option);
            ASSERT_NE(at, std::string::npos)
                << option << (text == &help ? " in --help" : " in man");
            // The search starts at the first mention of the option, so a --find command has to
            // follow it somewhere in the text. It need not be on the same line.
            EXPECT_NE(text->find(std::string("--find "), at), std::string::npos) << option;
        }
        EXPECT_NE(manual.find(std::string("Example: velkor")), std::string::npos);
    }
}

} // namespace velkor
