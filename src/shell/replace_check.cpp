// What a save looks at before it replaces a catalogue file, and the question it asks.
#include "shell/replace_check.h"

#include <unistd.h>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_file_volumes.h"
#include "platform/files/file_identity.h"
#include "platform/files/whole_file.h"
#include "shell/options.h"
#include "ui/frame.h"
#include "ui/questions.h"
#include "ui/sound.h"

namespace velkor {

namespace {

// The catalogue file as this run last read or wrote it (exists false when there is none),
// and the file its name stood for, links followed.
FileIdentity known;
std::string knownPath;

enum class Danger {
    None,        // nothing to lose: no file, the file this run knows, or one without volumes
    NotInMemory, // a catalogue that this run did not read or write
    Changed,     // the file this run read or wrote, changed since by another program
    NotCatalog,  // something that is no catalogue file
};

struct Look {
    Danger danger = Danger::None;
    int missing = 0;  // for NotInMemory: the volumes of the file that memory lacks
    FileIdentity now; // the file as it was looked at
};

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

Look lookAt(const std::string& hostPath) {
    Look look;
    look.now = fileIdentity(hostPath);
    if (!look.now.exists || look.now == known)
        return look;
    // Another program's save renames a new file over the old one: the same name is enough.
    if (sameFile(look.now, known) || (known.exists && canonicalPath(hostPath) == knownPath)) {
        look.danger = Danger::Changed;
        return look;
    }
    int fd = openFileForReading(hostPath);
    std::vector<std::string> names;
    CatalogFileRead read =
        fd >= 0 ? readCatalogVolumeNames(fd, names) : CatalogFileRead::Unreadable;
    if (fd >= 0)
        ::close(fd);
    if (read == CatalogFileRead::NotCatalog) {
        look.danger = Danger::NotCatalog;
        return look;
    }
    look.missing = fileVolumesNotInMemory(names);
    // A file whose volumes are all in memory loses nothing that adding it would keep; one
    // that could not be read is asked about like one whose volumes are all missing.
    if (read == CatalogFileRead::Unreadable || look.missing > 0)
        look.danger = Danger::NotInMemory;
    return look;
}

std::string questionFor(const std::string& name, const Look& look) {
    switch (look.danger) {
    case Danger::Changed:
        return name + " was changed by another program since it was read. Replace it";
    case Danger::NotCatalog:
        return name + " is not a catalog file. Replace it";
    case Danger::NotInMemory:
    case Danger::None:
        break;
    }
    const std::string volumes = look.missing == 1 ? " volume that is" : " volumes that are";
    if (look.missing == 0)
        return name + " could not be read. Replace it";
    return name + " holds " + std::to_string(look.missing) + volumes + " not in memory. Replace it";
}

char ask(const std::string& name, const Look& look) {
    const bool offerAdding = look.danger == Danger::NotInMemory && look.missing > 0;
    drawScreenFrame();
    if (offerAdding)
        showAtMiddle(2, "[Y]es  [N]o  [R]ead it and add this volume");
    showQuestion(shell.middleRow, questionFor(name, look));
    return readAnswer(offerAdding ? "YNR" : "YN");
}

// Reads the file and adds the volumes in memory to it; true when it was read.
bool addTheFile(const std::string& name, const std::string& hostPath) {
    showScreenMessage("Reading " + name);
    int fd = openFileForReading(hostPath);
    if (fd < 0) {
        reportError("Could not read " + name);
        return false;
    }
    CatalogFileRead read = addCatalogFileVolumes(fd);
    if (read != CatalogFileRead::NotCatalog && read != CatalogFileRead::Unreadable &&
        read != CatalogFileRead::ReadInPart)
        rememberCatalogFileRead(hostPath, fd);
    ::close(fd);
    switch (read) {
    case CatalogFileRead::Read:
    case CatalogFileRead::Empty:
        return true;
    case CatalogFileRead::Truncated:
        reportError(name + " ends in the middle of a record; what was read before it is kept");
        return true;
    case CatalogFileRead::NotCatalog:
        reportError(name + " is not a catalog file");
        return false;
    case CatalogFileRead::Unreadable:
    case CatalogFileRead::ReadInPart:
        break;
    }
    reportError("Could not read " + name);
    return false;
}

} // namespace

void rememberCatalogFile(const std::string& hostPath, const FileIdentity* written) {
    known = written ? *written : fileIdentity(hostPath);
    knownPath = canonicalPath(hostPath);
}

void rememberCatalogFileRead(const std::string& hostPath, int fd) {
    known = openFileIdentity(fd);
    knownPath = canonicalPath(hostPath);
}

void forgetCatalogFile() {
    known = {};
    knownPath.clear();
}

ReplaceAnswer lookBeforeReplacing(const std::string& name, const std::string& hostPath,
                                  WriterLock& lock) {
    for (;;) {
        if (lockWriter(hostPath, lock) == WriterLockResult::Busy)
            return ReplaceAnswer::Busy;
        Look look = lookAt(hostPath);
        if (look.danger == Danger::None)
            return ReplaceAnswer::Replace;
        unlockWriter(lock); // nobody waits on the lock while the user thinks
        char answer = ask(name, look);
        if (answer == 'N')
            return ReplaceAnswer::AnotherName;
        if (answer == 'R' && !addTheFile(name, hostPath))
            return ReplaceAnswer::AnotherName;
        if (answer == 'Y') {
            // The file as it was asked about may now be replaced, and nothing else.
            if (lockWriter(hostPath, lock) == WriterLockResult::Busy)
                return ReplaceAnswer::Busy;
            if (fileIdentity(hostPath) == look.now)
                return ReplaceAnswer::Replace;
            unlockWriter(lock);
        }
    }
}

} // namespace velkor
