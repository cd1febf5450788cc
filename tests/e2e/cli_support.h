// Running the real binary from the command line in a test folder, and reading what it left.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "support/temp_tree.h"

namespace velkor {

struct CliOutcome {
    int code = -1;
    std::string out, err;
};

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

// The catalogue file at path read into this process in place of its catalogue: false when
// the file cannot be opened or was not read to its end.
inline bool readCatalogBack(const std::string& path) {
    emptyCatalog();
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    bool complete = readCatalogRecords(fd);
    ::close(fd);
    return complete;
}

// This process's catalogue written over the catalogue file at path, as a user's edit would
// leave it for the next run.
inline bool writeCatalogBack(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    bool written = fd >= 0 && writeCatalogRecords(fd);
    return ::close(fd) == 0 && written;
}

} // namespace velkor
