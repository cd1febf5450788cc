// The command line through the real binary: usage, version, bad options, the drive map.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_tree.h"

namespace velkor {

namespace {

struct Outcome {
    int code = -1;
    std::string out, err;
};

// Runs the binary in folder with the arguments (already quoted for the shell of the test),
// standard input closed, and collects both outputs.
Outcome runVelkor(const TempTree& folder, const std::string& arguments) {
    std::string command = "cd '" + folder.root() + "' && '" VELKOR_BINARY "' " + arguments +
                          " </dev/null >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    };
    for (const Case& c : cases) {
        Outcome r = runVelkor(folder, c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments;
        EXPECT_EQ(r.out.substr(0, c.outStart.size()), c.outStart) << c.arguments;
        EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << c.arguments;
        if (!c.errStart.empty()) {
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        }
    }
}

TEST(CommandLine, DrivesPrintsTheMapInEffect) {
    TempTree folder;
    folder.dir("photos");
    std::ofstream(folder.path("VELK.DRV")) << "C:" << folder.path("photos") << " = Holiday 2019\n"
                                           << "E: " << folder.path("gone") << "\n";
    Outcome r = runVelkor(folder, "--drives");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "C:  " + folder.path("photos") + "\tHOLIDAY .201\tready\n" +
                         "E:  " + folder.path("gone") + "\t(no label)\tnot ready\n");
    EXPECT_NE(r.err.find("E: does not exist"), std::string::npos) << r.err;
}

} // namespace velkor
