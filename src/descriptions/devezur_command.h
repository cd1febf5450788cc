// The indexing tool DEVEZUR: its command line, files and messages.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velkor {

// Exit codes of devezur.
enum DevezurExit : int {
    DevezurDone = 0,
    DevezurRefused = 1,  // a record out of order or malformed; nothing was written
    DevezurUsage = 2,    // the command line is wrong
    DevezurFileError = 3 // a file could not be read or written
};

// Runs devezur with its arguments (without the program name): "FILE", "--sort FILE",
// "--import LIST FILE" or "--help". FILE gets ".DSC" when its name has no ".". Messages go
// to out (what was done) and err (what went wrong), each naming the file. Files are
// replaced through a temporary file beside them, so a failure leaves them as they were.
int runDevezur(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace velkor
