// Starting a command-line run, and reading and saving its catalogue file.
#include "shell/command_line_setup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fatal_error.h"
#include "base/options.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "platform/drives.h"
#include "platform/drives/host_files.h"
#include "platform/files/replacement_file.h"
#include "platform/files/whole_file.h"
#include "platform/platform.h"
#include "shell/option_file.h"
#include "shell/options.h"

namespace velkor {

namespace {

// Installed as the fatal error handler by startCommandLine. It must not return, so it ends the
// process with the same exit code 1 that an ordinary failure gives.
[[noreturn]] void failFatally(std::string_view message) {
    commandLineFailure(message);
    std::exit(1);
}

void outOfMemory() {
    // The handler is removed before anything is reported: building the message may itself
    // allocate, and with the handler still in place a second failure would call this function
    // again. Without it, that allocation throws instead.
    std::set_new_handler(nullptr);
    fatalError("Not enough memory available");
}

bool failedWith(std::string_view message) {
    commandLineFailure(message);
    return false;
}

// For failures that must leave the catalogue empty. A file cut short does not come through here,
// because its complete records are kept.
CatalogLoad loadFailed(std::string_view message) {
    commandLineFailure(message);
    removeEveryVolume(); // nothing half-read stays behind
    return CatalogLoad::Failed;
}

// Only ENOENT counts as absent. With any other stat error, such as a folder that may not be
// searched (EACCES), the file is taken to exist, so callers report that it could not be opened
// instead of going on as if there were none.
bool exists(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 || errno != ENOENT;
}

} // namespace

int commandLineFailure(std::string_view message) {
    // The message is joined into one string and written by its length, in a single call.
    std::string line = "velkor: " + std::string(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
}

bool startCommandLine(const std::string& optionFile) {
    // The order matters from here on: the fatal handler is in place before the steps that may need
    // it, and the defaults are set before the option file is read, so a missing file leaves a
    // complete set of options.
    setFatalErrorHandler(failFatally);
    // No tones and no bell: a run from a script has no screen to wait on, and the pauses
    // of the error sound would only slow it down.
    platform().sound = nullptr;
    std::set_new_handler(outOfMemory);
    setDefaultOptions();
    shell.optionFileName = optionFile.empty() ? std::string("VELK.OPT") : optionFile;
    std::string text;
    std::string host = resolveHostPath(shell.optionFileName.view());
    switch (readWholeFile(host, text)) {
    case WholeFileRead::CannotOpen:
        if (exists(host))
            return failedWith("could not open " + shell.optionFileName.str());
        break; // the defaults, as a first run would set them
    case WholeFileRead::ReadError:
        return failedWith("error reading " + shell.optionFileName.str());
    case WholeFileRead::Ok:
        if (!parseOptionFile(text))
            return failedWith("error reading " + shell.optionFileName.str());
        break;
    }
    shell.catalogChanged = false;
    // From here the catalogue is empty, as loadCatalogFile expects to find it.
    emptyCatalog();
    // Taken after the option file, since that may change screenLines. The division drops the
    // remainder: 25 lines give row 12.
    shell.middleRow = static_cast<std::uint8_t>(options.screenLines / 2);
    int drives = std::max(1, driveCount());
    // 64 is the code just before 'A', so 3 drives give 'C'. The count is held between 1 and 26, so
    // the letter stays within 'A' to 'Z' even when no drive is counted.
    shell.lastDriveLetter = static_cast<char>(64 + std::min(drives, 26));
    return true;
}

std::string catalogNameFor(const std::string& given) {
    return given.empty() ? options.catalogFileName.str() : given;
}

int openCatalogForReading(const std::string& name, bool& missing) {
    // Stays false when the name has no drive, so missing is true only for a file that was looked
    // for and not found. The caller closes the descriptor returned.
    missing = false;
    std::string host = resolveHostPath(name);
    if (host.empty()) {
        commandLineFailure("no drive for " + name);
        return -1;
    }
    int fd = openFileForReading(host);
    if (fd < 0) {
        missing = !exists(host);
        commandLineFailure(missing ? name + " does not exist" : "could not open " + name);
    }
    return fd;
}

CatalogLoad loadCatalogFile(const std::string& name, bool missingIsEmpty) {
    std::string host = resolveHostPath(name);
    if (host.empty())
        return loadFailed("no drive for " + name);
    int fd = openFileForReading(host);
    if (fd < 0) {
        if (exists(host))
            return loadFailed("could not open " + name);
        // An absent file that is allowed counts as Whole, with no message, so --update can start a
        // new catalogue.
        return missingIsEmpty ? CatalogLoad::Whole : loadFailed(name + " does not exist");
    }
    CatalogFileRead read = readCatalogFile(fd, {}, removeEveryVolume);
    ::close(fd);
    switch (read) {
    case CatalogFileRead::Read:
        return CatalogLoad::Whole;
    case CatalogFileRead::Truncated:
        // The volumes read so far stay in the catalogue, and the caller decides whether they may
        // be used: --update refuses them unless repair was asked for.
        commandLineFailure(name +
                           " ends in the middle of a record; what was read before it is kept");
        return CatalogLoad::Truncated;
    case CatalogFileRead::NotCatalog:
    case CatalogFileRead::Empty:
        return loadFailed(name + " is not a catalog file");
    case CatalogFileRead::Unreadable:
    case CatalogFileRead::ReadInPart:
        break;
    }
    return loadFailed("could not read all of " + name);
}

bool lockCatalogFile(const std::string& name, WriterLock& lock) {
    std::string host = resolveHostPath(name);
    // Only Busy stops the run. Any other result returns true, so true does not prove that the lock
    // is held.
    if (host.empty() || lockWriter(host, lock) != WriterLockResult::Busy)
        return true; // no lock to be had: the save itself tells whether the folder takes it
    return failedWith(name + " is being written by another program");
}

bool saveCatalogFile(const std::string& name, EntryTotals* written) {
    std::string host = resolveHostPath(name);
    ReplacementFile file;
    if (host.empty() || !beginReplacement(host, file))
        return failedWith("could not write " + name);
    // The commit is tried only after every record was written. If either step fails, the temporary
    // file is abandoned and the function returns before catalogChanged is cleared.
    if (!writeCatalogRecords(file.fd, {}, written) || !commitReplacement(file)) {
        abandonReplacement(file);
        return failedWith("could not write " + name);
    }
    shell.catalogChanged = false;
    return true;
}

} // namespace velkor
