// The command line of devezur: index a description file, sort it first, or make it from a
// list of file names and descriptions.
#include "descriptions/devezur_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "descriptions/build_index.h"
#include "descriptions/description_names.h"
#include "descriptions/import_list.h"
#include "platform/drives/host_files.h"
#include "platform/files/replacement_file.h"
#include "platform/files/whole_file.h"

namespace velkor {

namespace {

// Carries out one command line of the indexing tool and returns its exit code. Indexing reads the
// whole description file into memory, optionally sorts it, checks the records and writes the index
// computed from those same bytes. Importing builds the records from a list, sorts and writes them,
// then goes through the same check and index step. Names are resolved to host paths only when a
// file is read or written, so messages show the name without that resolution.
constexpr const char* usageText =
    "Usage: devezur FILE                 check the description file FILE and write its index\n"
    "       devezur --sort FILE          sort the records of FILE by name, then index it\n"
    "       devezur --import LIST FILE   make FILE from LIST, then index it\n"
    "       devezur --help               show this text\n"
    "\n"
    "FILE gets the extension .DSC when its name has none; the index is written beside it\n"
    "under the same name with the extension .NDX. A record is a line of the base name (8\n"
    "characters), the extension (3), six characters, the date as YYMMDD and the description,\n"
    "ended by CR LF; the records must be in ascending order of their names.\n"
    "LIST has one file per line: its name, blanks and its description; a line starting with\n"
    "a blank or \"|\" continues the description before it. LIST may be UTF-8: it is converted\n"
    "to code page 437 as velkor converts the names it reads. A name that is no valid 8.3\n"
    "name (a long name) gets the short name velkor gives it when it lists a folder holding\n"
    "the names of LIST: up to 4 characters of it, 2 hex digits of a hash of the whole name,\n"
    "~1 and the first 3 characters after its last dot (CAME3F~1.JPG, say). A name given\n"
    "twice keeps its first description.\n"
    "\n"
    "Exit codes: 0 done, 1 a record is out of order or malformed (nothing written),\n"
    "2 wrong arguments, 3 a file could not be read or written.\n";

// A name typed on this machine's command line, matched ignoring case as the program does;
// a leading "X:" is left alone, as devezur knows no drive letters.
std::string hostName(const std::string& name) {
    if (name.size() >= 2 && name[1] == ':')
        return name;
    std::string resolved = resolveHostPath(name);
    // A name that resolves to nothing is used as typed, so that a file that does not exist yet can
    // be created and a missing one is reported by the open.
    return resolved.empty() ? name : resolved;
}

bool readWholeFile(const std::string& name, std::string& bytes, std::time_t* modified,
                   std::ostream& err) {
    std::string path = hostName(name);
    int fd = openFileForReading(path);
    if (fd < 0) {
        if (errno == ENOENT)
            err << "devezur: " << name << ": no such file\n";
        else if (errno == EISDIR)
            err << "devezur: " << name << ": is a folder, not a file\n";
        else if (errno == EINVAL)
            err << "devezur: " << name << ": is not a plain file\n";
        else
            err << "devezur: " << name << ": cannot be opened (" << std::strerror(errno) << ")\n";
        return false;
    }
    struct stat st {};
    ::fstat(fd, &st);
    // Only the import needs the time of the file; other callers pass null.
    if (modified)
        *modified = st.st_mtime;
    bytes.clear();
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal has delivered nothing and is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            err << "devezur: " << name << ": cannot be read (" << std::strerror(errno) << ")\n";
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

// The bytes go to the descriptor of the replacement, and only the commit after the last byte puts
// them under the name. Every failure while writing abandons the replacement.
bool writeWholeFile(const std::string& name, const std::string& bytes, std::ostream& err) {
    ReplacementFile r;
    if (!beginReplacement(hostName(name), r)) {
        err << "devezur: " << name << ": cannot be written\n";
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One call may take only part of the bytes; done counts what has been accepted and the
        // next call continues there.
        ssize_t put = ::write(r.fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, as repeating a write that makes no progress could loop
        // forever.
        if (put <= 0) {
            abandonReplacement(r);
            err << "devezur: " << name << ": cannot be written\n";
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    if (!commitReplacement(r)) {
        err << "devezur: " << name << ": cannot be written\n";
        return false;
    }
    return true;
}

int refuse(const std::string& name, const RecordProblem& problem, std::ostream& err) {
    err << "devezur: " << name << ": line " << problem.line << ": " << problem.message
        << "\ndevezur: nothing was written\n";
    return DevezurRefused;
}

// Checks the records and writes the index beside the file.
int indexRecords(const std::string& name, const std::string& bytes, std::ostream& out,
                 std::ostream& err) {
    // The check must come before indexPositions, which assumes ascending names: with records out
    // of order, a bucket's first offset would not lead to all its records.
    RecordProblem problem = checkDescriptionRecords(bytes);
    if (problem.line != 0)
        return refuse(name, problem, err);
    std::string indexName = indexFileNameFor(name);
    if (!writeWholeFile(indexName, indexFileBytes(indexPositions(bytes)), err))
        return DevezurFileError;
    out << "devezur: " << indexName << " written for " << name << "\n";
    return DevezurDone;
}

// Both forms end in indexRecords; sorting only adds a step that may rewrite the file. For
// GAMES.DSC the index goes to GAMES.NDX.
int indexFile(const std::string& name, bool sortFirst, std::ostream& out, std::ostream& err) {
    std::string bytes;
    if (!readWholeFile(name, bytes, nullptr, err))
        return DevezurFileError;
    if (sortFirst) {
        // Malformed records are named by their lines in the file as it is, before sorting.
        RecordProblem problem = checkDescriptionRecords(bytes, false);
        if (problem.line != 0)
            return refuse(name, problem, err);
        std::string sorted = sortedDescriptionRecords(bytes);
        // A file already in order is not rewritten, as the comparison stops the condition before
        // the write.
        if (sorted != bytes && !writeWholeFile(name, sorted, err))
            return DevezurFileError;
        // The index must be computed from the sorted bytes, as its offsets refer to the file now
        // on disk.
        bytes = std::move(sorted);
    }
    return indexRecords(name, bytes, out, err);
}

std::string yymmddOf(std::time_t t) {
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[32];
    // tm_year counts from 1900, so 2024 is 124 and gives 24. Adding 100 before the second
    // remainder keeps years before 1900 from giving a negative number: -5 becomes 95. The date is
    // in local time.
    std::snprintf(text, sizeof text, "%02d%02d%02d", (local.tm_year % 100 + 100) % 100,
                  local.tm_mon + 1, local.tm_mday);
    return text;
}

int importList(const std::string& listName, const std::string& name, std::ostream& out,
               std::ostream& err) {
    std::string list;
    std::time_t modified = 0;
    if (!readWholeFile(listName, list, &modified, err))
        return DevezurFileError;
    // The list's modification date goes along with its text, as YYMMDD.
    ImportedList imported = importFileList(list, yymmddOf(modified));
    // Rejected lines and repeated names are only reported; the import goes on with the other
    // records and these messages do not change the exit code.
    for (int line : imported.rejectedLines)
        err << "devezur: " << listName << ": line " << line
            << ": not a file name followed by a description; skipped\n";
    for (const std::string& repeated : imported.repeatedNames)
        err << "devezur: " << listName << ": " << repeated
            << " is given more than once; its first description is kept\n";
    // The list may name its files in any sequence, while the index needs ascending names.
    std::string sorted = sortedDescriptionRecords(imported.records);
    if (!writeWholeFile(name, sorted, err))
        return DevezurFileError;
    out << "devezur: " << name << " made from " << listName << " with " << imported.recordCount
        << " records\n";
    // The imported records get the same check as a file made by hand, on the very bytes just
    // written.
    return indexRecords(name, sorted, out, err);
}

} // namespace

int runDevezur(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << usageText;
        return DevezurDone;
    }
    // A single argument starting with "-" is not taken as a file name, so "--sort" without a file
    // ends in the usage message and exit code 2.
    if (args.size() == 1 && !args[0].empty() && args[0][0] != '-')
        return indexFile(withDescriptionExtension(args[0]), false, out, err);
    if (args.size() == 2 && args[0] == "--sort")
        return indexFile(withDescriptionExtension(args[1]), true, out, err);
    if (args.size() == 3 && args[0] == "--import")
        return importList(args[1], withDescriptionExtension(args[2]), out, err);
    // Here the usage text goes to err, since it explains a failure; asked for with --help, it goes
    // to out.
    err << "devezur: wrong arguments\n" << usageText;
    return DevezurUsage;
}

} // namespace velkor
