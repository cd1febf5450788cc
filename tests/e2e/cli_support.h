// Running the real binary from the command line in a test folder, and reading what it left.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace velkor {

struct CliOutcome {
    int code = -1;
    std::string out, err;
};

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the binary in folder with the arguments (already quoted for the shell), after the
// shell commands of prefix, standard input closed, and collects both outputs (kept in
// folder as out.txt and err.txt).
inline CliOutcome runCli(const std::string& folder, const std::string& arguments,
                         const std::string& prefix = "") {
    std::string command = "cd '" + folder + "' || exit 99; " + prefix + " '" VELKOR_BINARY "' " +
                          arguments + " </dev/null >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    CliOutcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = fileBytes(folder + "/out.txt");
    r.err = fileBytes(folder + "/err.txt");
    return r;
}

} // namespace velkor
