// Walking a drive depth first, asking about subdirectories, and the end pass.
#include "update/drive_walk.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "base/keys.h"
#include "base/options.h"
#include "catalog/catalog.h"
#include "catalog/long_name_store.h"
#include "catalog/tables.h"
#include "platform/drives.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "ui/input.h"
#include "ui/questions.h"
#include "ui/screen.h"
#include "update/archive_members.h"
#include "update/archives_ahead.h"
#include "update/long_names.h"
#include "update/merge.h"
#include "update/read_directory.h"
#include "update/subdir_index.h"
#include "update/subdir_moves.h"

namespace velkor {

namespace {

// True when path or a directory above it could not be read: the catalogue keeps it.
bool keptUnread(const std::string& path, const std::unordered_set<std::string>& unread) {
    if (unread.empty())
        return false;
    for (std::size_t end = path.find('\\'); end != std::string::npos;
         end = path.find('\\', end + 1))
        if (unread.count(path.substr(0, end + 1)))
            return true;
    return false;
}

// True when Esc was typed while the drive was read and the user then chose to stop. Other
// keys typed meanwhile are dropped: no question is waiting for them.
bool stopAsked() {
    Terminal* terminal = platform().terminal; // none on the command line: nobody to ask
    while (terminal && terminal->keyWaiting()) {
        if (readWholeKey() != KeyEsc)
            continue;
        askAtMiddle("Stop reading this drive");
        return askYesNo();
    }
    return false;
}

// The workers listing ahead stop with the walk, however it ends.
struct ReadAheadStop {
    ~ReadAheadStop() { stopReadAhead(); }
};

void endPass(const std::unordered_set<std::string>& unread, const SubdirIndex& subdirs,
             const DirectoryDisplay& display) {
    SubdirRec* first = catalog.currentVolume->firstSubdir;
    first->state = Unchanged;
    SubdirRec* previous = first;
    for (SubdirRec* s = first->next; s;) {
        SubdirRec* next = s->next;
        const bool gone =
            s->state == Deleted && (subdirs.vanished.count(s) || !keptUnread(fullPath(*s), unread));
        if (!gone) {
            s->state = Unchanged;
            previous = s;
        } else {
            catalog.currentSubdir = s;
            markAllDeleted();
            display();
            catalog.currentSubdir = s;
            purgeDirectory();
            previous->next = next;
            catalog.currentSubdir = s;
            freeSubdir();
        }
        s = next;
    }
}

} // namespace

void walkDrive(char drive, const DirectoryDisplay& display, const WalkAnswers& answers) {
    std::vector<std::string> pending{"\\"};
    std::unordered_set<std::string> unread;
    bool askAboutMore = !answers.includeAll;
    bool includeDir = true;
    ScanPosition position{drive, "\\"};
    FileTable fresh; // the scan's own: the browser keeps the catalogue's FileTable
    LongNames longNames;
    // Esc during a long archive reading stops it and then the walk, as between directories.
    bool stopped = false;
    const StopCheck stopWhileReading = [&stopped] {
        flushScreen(false); // the archive's name stays in view while it is read
        stopped = stopped || stopAsked();
        return stopped;
    };
    const MemberReader readMembers = [&](FileRec& file) {
        if (!isListedArchive(file.name.view(), longName(file)))
            return true;
        if (stopped) // what is not reached keeps what the catalogue holds
            return false;
        // A copy: reading the members gives them long names, which may move the stored ones.
        const std::string hostName(longName(file));
        return readArchiveOnDrive(file, position, hostName, stopWhileReading);
    };
    VolumeRec* volume = catalog.currentVolume;
    SubdirIndex subdirs;
    buildSubdirIndex(subdirs);
    // The question names the long path where it fits the row after its 37 characters.
    auto questionPath = [&](const std::string& dosPath) {
        std::string shown = longPathShown(dosPath, subdirs, longNames);
        return shown.size() <= 40 ? shown : dosPath;
    };
    // Once nothing more is asked, the directories to come are listed ahead on other threads;
    // while the user is asked, no directory is entered before the answer.
    StoredArchives stored; // before the workers that read it, so that it outlives them
    ReadAheadStop stopWithWalk;
    bool readingAhead = false;
    while (!pending.empty()) {
        catalog.currentVolume = volume; // the browser between directories may move it
        std::string path = std::move(pending.back());
        pending.pop_back();
        expectSubdirPath(subdirs, path); // in the cache by its merge, after the listing
        position.path = path;
        // A stop during an archive's reading ends the walk whichever way it goes on.
        if (path != "\\" && (stopped || (!askAboutMore && stopAsked()))) {
            // What is not reached keeps what the catalogue holds, as an unreadable directory.
            unread.insert(std::move(path));
            for (std::string& notReached : pending)
                unread.insert(std::move(notReached));
            stopReadAhead();
            break;
        }
        if (askAboutMore && path != "\\") {
            includeDir = askDoYouWantTo("include sub-directory " + questionPath(path));
            if (includeDir) {
                askAtMiddle("Will there be any more that you DON'T want included");
                askAboutMore = askYesNo();
            }
        }
        if (!includeDir) {
            longNames.subdirs.erase(path);
            continue;
        }
        const std::size_t listedFrom = pending.size();
        switch (readDirectory(position, fresh, pending, &longNames)) {
        case DirectoryRead::Read:
            followMovedSubdirs(path, pending, listedFrom, longNames, subdirs);
            mergeDirectory(path, fresh, subdirs, readMembers, &longNames);
            if (options.showFilesWhileReading)
                display();
            if (answers.merged)
                answers.merged();
            purgeDirectory();
            break;
        case DirectoryRead::Denied:
            if (SubdirRec* kept = findSubdirByPath(subdirs, path))
                kept->state = Unchanged;
            unread.insert(path);
            if (answers.denied)
                answers.denied(path);
            break;
        case DirectoryRead::Vanished:
            break;
        }
        longNames.subdirs.erase(path);
        if (!askAboutMore && !readingAhead) {
            stored = storedArchives(subdirs);
            startReadAhead(
                drive, pending, walkEnters,
                [&stored](const DirEntry& e, std::string_view host, const std::string& dosPath) {
                    return walkOpens(e, host, dosPath, stored);
                });
            readingAhead = true;
        }
    }
    stopReadAhead();
    catalog.currentVolume = volume;
    endPass(unread, subdirs, display);
}

} // namespace velkor
