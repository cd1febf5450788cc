// --update: the drive scan and merge of the full screen, driven from the command line.
#include "shell/command_line_update.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "options/catalog_counts.h"
#include "platform/drives.h"
#include "shell/command_line_setup.h"
#include "shell/command_line_text.h"
#include "update/scan_notes.h"
#include "update/update_entries.h"

namespace velkor {

namespace {

struct UpdateTally {
    long long directories = 0;
    long long files = 0;
    long long added = 0;
    long long modified = 0;
    long long deleted = 0;
    bool rootDenied = false;
};

// What the scan reported besides the files: each one a line on standard error, all of them
// counted in the summary line.
struct ScanProblems {
    long long directoriesNotRead = 0;
    long long archivesNotRead = 0;
    long long hiddenLeftOut = 0;
    long long nestedTooDeeply = 0;
};

// The progress line on standard error, a few times a second, only for a person watching.
class ProgressLine {
  public:
    explicit ProgressLine(char drive) : drive_(drive), shown_(::isatty(STDERR_FILENO) == 1) {}

    void show(const UpdateTally& tally) {
        if (!shown_)
            return;
        auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(250))
            return;
        last_ = now;
        std::string line = "\rvelkor: reading ";
        line += drive_;
        line += ": " + std::to_string(tally.directories) + " directories, " +
                std::to_string(tally.files) + " files";
        width_ = std::max(width_, line.size());
        std::fputs(line.c_str(), stderr);
    }

    // Blanks the line so that what follows starts on a clean row.
    void clear() {
        if (!shown_ || !width_)
            return;
        std::string line(width_ + 1, ' ');
        line.front() = '\r';
        line.back() = '\r';
        std::fputs(line.c_str(), stderr);
        width_ = 0;
    }

  private:
    char drive_;
    bool shown_;
    std::size_t width_ = 0;
    std::chrono::steady_clock::time_point last_{};
};

// The label as the label question would leave it: 11 characters, upper case.
std::string fieldLabel(const std::string& given) {
    std::string label = given;
    for (char& c : label)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return fitted(label, 11);
}

// The drive's label, the given one in its place, or empty after the message.
std::string labelFor(const UpdateRequest& request, int& exitCode) {
    const std::string drive = std::string(1, request.drive) + ":";
    if (driveRoot(request.drive).empty()) {
        exitCode = commandLineFailure("drive " + drive + " is not in the drive map");
        return {};
    }
    std::string listed;
    int code = findVolumeLabel(request.drive, listed);
    bool noLabel = code >= DriveFileNotFound && code <= DriveNoMoreFiles;
    if (code != DriveOk && !noLabel) {
        exitCode = commandLineFailure("drive " + drive + " is not ready");
        return {};
    }
    if (!request.label.empty())
        return fieldLabel(catalogTextOf(request.label));
    if (code == DriveOk) {
        std::string label = fitted(listed, 12);
        label.erase(8, 1); // the dot of the listing form
        return label;
    }
    commandLineFailure("drive " + drive + " has no volume label: give one with --label");
    exitCode = 2;
    return {};
}

void countMerged(UpdateTally& tally) {
    ++tally.directories;
    for (const FileRec* f = catalog.currentSubdir->firstFile; f; f = f->next) {
        if (f->state != Deleted)
            ++tally.files;
        tally.added += f->state == Added;
        tally.modified += f->state == Modified;
        tally.deleted += f->state == Deleted;
    }
}

void countRemoved(UpdateTally& tally) {
    for (const FileRec* f = catalog.currentSubdir->firstFile; f; f = f->next)
        ++tally.deleted;
}

std::string counted(long long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string problemsSummary(const ScanProblems& p) {
    std::string text;
    auto add = [&text](long long n, const char* one, const char* many) {
        if (n)
            text += (text.empty() ? "; " : ", ") + counted(n, one, many);
    };
    add(p.directoriesNotRead, "directory not read", "directories not read");
    add(p.archivesNotRead, "archive not read", "archives not read");
    add(p.hiddenLeftOut, "hidden entry left out", "hidden entries left out");
    add(p.nestedTooDeeply, "subdirectory nested too deeply", "subdirectories nested too deeply");
    return text;
}

// c: the entries of the catalogue as it was saved.
void printSummary(const EntryTotals& c, const UpdateTally& tally, const ScanProblems& problems) {
    std::string line =
        counted(c.volumes, "volume", "volumes") + ", " +
        counted(c.subdirs, "subdirectory", "subdirectories") + ", " +
        counted(c.files, "file", "files") + ", " + counted(c.members, "member", "members") + "; " +
        std::to_string(tally.added) + " added, " + std::to_string(tally.modified) + " modified, " +
        std::to_string(tally.deleted) + " deleted" + problemsSummary(problems) + "\n";
    std::fputs(line.c_str(), stdout);
}

// The catalogue file read for the update; false, with the message written, when the update
// must not go on: a file that could not be read, or one cut short without repair.
bool loadCatalogToUpdate(const std::string& name, bool repair) {
    switch (loadCatalogFile(name, true)) {
    case CatalogLoad::Whole:
        return true;
    case CatalogLoad::Truncated:
        if (repair)
            return true;
        commandLineFailure(name + " is left as it was; --repair writes what was read over it");
        return false;
    case CatalogLoad::Failed:
        break;
    }
    return false;
}

// The line on standard error for a note of the scan, as the full screen shows it.
std::string noteLine(ScanNote note, const std::string& path, int count) {
    const std::string n = std::to_string(count);
    switch (note) {
    case ScanNote::AccessDenied:
        return "access denied: " + path + " was not read; its entries are kept";
    case ScanNote::ReadError:
        return "read error: " + path + " was not read; its entries are kept";
    case ScanNote::ArchiveError:
        return "error reading " + path;
    case ScanNote::HiddenFiles:
        return path + ": " + n + " files are hidden and will not be cataloged";
    case ScanNote::HiddenSubdirs:
        return path + ": " + n + " subdirectories are hidden and will not be cataloged";
    case ScanNote::NestedTooDeeply:
        return path + ": " + n + " subdirectories are nested too deeply and will not be cataloged";
    }
    return path;
}

void countNote(ScanProblems& problems, ScanNote note, int count) {
    switch (note) {
    case ScanNote::AccessDenied:
    case ScanNote::ReadError:
        ++problems.directoriesNotRead;
        break;
    case ScanNote::ArchiveError:
        ++problems.archivesNotRead;
        break;
    case ScanNote::HiddenFiles:
    case ScanNote::HiddenSubdirs:
        problems.hiddenLeftOut += count;
        break;
    case ScanNote::NestedTooDeeply:
        problems.nestedTooDeeply += count;
        break;
    }
}

// Every note of the scan on standard error, one line each, and counted.
void reportScanNotes(ScanProblems& problems, ProgressLine& progress) {
    listenToScanNotes([&problems, &progress](ScanNote note, const std::string& path, int count) {
        progress.clear();
        commandLineFailure(noteLine(note, path, count));
        countNote(problems, note, count);
    });
}

} // namespace

int runUpdate(const UpdateRequest& request) {
    if (!startCommandLine(request.optionFile))
        return 1;
    options.showFilesWhileReading = false; // nobody to show them to
    int exitCode = 1;
    std::string label = labelFor(request, exitCode);
    if (label.empty())
        return exitCode;
    if (trimmedRight(label).empty()) {
        commandLineFailure("the volume label is blank");
        return 2;
    }
    const std::string name = catalogNameFor(request.catalogName);
    WriterLock lock; // held from the read of the file to its replacement
    if (!lockCatalogFile(name, lock))
        return 1;
    if (!loadCatalogToUpdate(name, request.repair))
        return 1;

    if (const VolumeRec* volume = catalogedVolume(label); volume && !request.replace) {
        const std::string identity = diskIdentity(request.drive);
        if (isOtherDisk(*volume, identity))
            return commandLineFailure(
                "drive " + std::string(1, request.drive) + ": is not the disk catalogued as " +
                std::string(trimmedRight(label)) + ": its serial is " + identity +
                ", the catalogued one's " + volume->diskIdentity.str() +
                "; give it another name with --label, or --replace the catalogued one; " + name +
                " is left as it was");
    }
    UpdateTally tally;
    ProgressLine progress(request.drive);
    WalkAnswers answers;
    answers.includeAll = true;
    answers.merged = [&] {
        countMerged(tally);
        progress.show(tally);
    };
    answers.denied = [&](const std::string& path) {
        tally.rootDenied = tally.rootDenied || path == "\\";
    };
    ScanProblems problems;
    reportScanNotes(problems, progress);
    updateDriveVolume(
        request.drive, label, [&] { countRemoved(tally); }, answers, request.replace);
    listenToScanNotes(nullptr);
    progress.clear();
    if (tally.rootDenied)
        return commandLineFailure("drive " + std::string(1, request.drive) + ": cannot be read; " +
                                  name + " is left as it was");
    EntryTotals saved;
    if (!saveCatalogFile(name, &saved))
        return 1;
    printSummary(saved, tally, problems);
    return 0;
}

} // namespace velkor
