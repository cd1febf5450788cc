// Drive letters over host directories: listing, remembering and finding files again.
#include "platform/drives/host_drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/text.h"
#include "platform/drives/drive_short_names.h"
#include "platform/drives/listed_times.h"
#include "platform/files/host_file_source.h"
#include "platform/files/image_file_source.h"

namespace velkor {

namespace {

// Turns DOS paths on drive letters into host directories and files. A walk starts by listing the
// root, which empties the drive's memory; each listing done here then records its subdirectories,
// so that a later listDirectory finds its host path without searching. Listings taken from the
// read-ahead workers skip that memory, and a path found in neither is resolved from the root, one
// listing per component. The directory listed last stays in the last* members, from which openFile
// and hostPathOf answer first. Offsets, indices and descriptor counts tie the tables together, so
// they have to be cleared and changed together.
bool validLetter(char letter) {
    return letter >= 'A' && letter <= 'Z';
}

// The index of the entry whose short name is name (upper case), or -1.
long findEntry(const std::vector<DirEntry>& entries, std::string_view name) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name.view() == name)
            return static_cast<long>(i);
    return -1;
}

} // namespace

// "games/doom" becomes "\games\doom\" and an empty path becomes "\". Case and doubled separators
// stay as given. The paths in hostPaths_ and lastDosPath_ have this form, so a path has to pass
// through here before it is compared with them.
std::string normalDosPath(std::string_view dosPath) {
    std::string p(dosPath);
    std::replace(p.begin(), p.end(), '/', '\\');
    if (p.empty() || p.front() != '\\')
        p.insert(p.begin(), '\\');
    if (p.back() != '\\')
        p += '\\';
    return p;
}

std::string joinHostPath(std::string_view dir, std::string_view name) {
    std::string p(dir);
    // A root of "/" already ends in the separator, so "/" and "dos" give "/dos".
    if (p.empty() || p.back() != '/')
        p += '/';
    p += name;
    return p;
}

int HostDrives::rootReady(char letter) {
    if (!validLetter(letter))
        return DriveNotReady;
    std::string root = driveRoot(letter);
    if (root.empty())
        return DriveNotReady;
    // Opening the directory, instead of only asking for its status, also fails when it exists but
    // may not be read.
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return DriveNotReady;
    close(fd);
    return DriveOk;
}

const HostDrives::Remembered* HostDrives::remembered(char letter, std::string_view dosPath) const {
    // The walk reads the subdirectory remembered last first: the table's end, as a rule.
    const auto& memory = hostPaths_[static_cast<std::size_t>(letter - 'A')];
    if (const Remembered* last = memory.findLast(dosPath))
        return last;
    return memory.find(dosPath);
}

void HostDrives::forget(char letter, const std::string& dosPath, const Remembered& r) {
    const std::size_t drive = static_cast<std::size_t>(letter - 'A');
    std::string& text = hostText_[drive];
    // Text can be cut off only at the end, since other records hold offsets into it. With 22 bytes
    // in all, a record at 10 of length 12 cuts the text to 10; one further forward leaves its
    // bytes there until the drive's text is cleared.
    if (r.hostAt + r.hostLength == text.size())
        text.resize(r.hostAt); // the walk reads the subdirectory listed last first
    // The erase comes last because r may refer to the very record being erased.
    hostPaths_[drive].erase(dosPath);
}

std::string_view HostDrives::rememberedHost(char letter, const Remembered& r) const {
    return std::string_view(hostText_[static_cast<std::size_t>(letter - 'A')])
        .substr(r.hostAt, r.hostLength);
}

int HostDrives::resolveByListing(char letter, std::string_view dosPath, std::string& host) {
    host = driveRoot(letter);
    // Starts behind the leading backslash. The trailing one that normalDosPath ensures means find
    // always succeeds: "\GAMES\DOOM\" gives GAMES (1 to 6), then DOOM (7 to 11), and ends at 12,
    // the size. For "\" the loop does not run and the host is the root itself.
    std::size_t start = 1;
    while (start < dosPath.size()) {
        std::size_t end = dosPath.find('\\', start);
        std::string component = upperCp437Text(dosPath.substr(start, end - start));
        start = end + 1;
        if (component.empty())
            continue;
        // The listing is needed because short names come from the long names of a whole directory:
        // a component cannot be turned back into a host name by itself.
        int code = readHostDirectory(host, false, nullptr, scratchEntries_, scratch_);
        if (code != DriveNoMoreFiles)
            return code;
        long i = findEntry(scratchEntries_, component);
        // A file that bears the component's name ends the search just as a missing entry does.
        if (i < 0 || !(scratchEntries_[static_cast<std::size_t>(i)].attributes & AttrDirectory))
            return DrivePathNotFound;
        host = joinHostPath(host, scratch_.longName(static_cast<std::size_t>(i)));
    }
    return DriveOk;
}

int HostDrives::listDirectory(char letter, std::string_view dosPathIn,
                              std::vector<DirEntry>& entries) {
    entries.clear();
    if (!validLetter(letter) || driveRoot(letter).empty())
        return DriveNotReady;
    const std::size_t drive = static_cast<std::size_t>(letter - 'A');
    const std::string dosPath = normalDosPath(dosPathIn);
    const bool isRoot = dosPath == "\\";
    std::string host;
    ListedAhead ahead;
    bool takenAhead = false;
    ListingWay way;
    way.withDots = !isRoot;
    DirIdentity known;
    std::size_t parent = NoParent;
    // The root's records, text and held places go together, as the records index into the other
    // two.
    if (isRoot) {
        hostPaths_[drive].clear(); // a new walk: what the disk held before may have moved
        hostText_[drive].clear();
        closeHeldParents(drive);
        heldParents_[drive].clear();
        forgetListedTimes(); // and the time zone may have changed since the last one
        ahead_.reset();
        host = driveRoot(letter);
    } else if (ahead_ && aheadLetter_ == letter && ahead_->take(dosPath, aheadHusk_)) {
        ahead = std::move(aheadHusk_);
        takenAhead = true;
        host = std::move(ahead.host);
    } else {
        // The lookup takes the path's case as it is, while the recorded keys use the short names
        // of the listing. A path typed in lower case may miss here and is then found by
        // resolveByListing, which upper-cases each component.
        if (const Remembered* r = remembered(letter, dosPath)) {
            // Path, identity and parent are copied out before forget, which erases the record and
            // may cut the text that the view points into.
            host = rememberedHost(letter, *r);
            known = r->identity;
            way.known = &known; // its parent's listing looked at it a moment ago
            parent = r->parent;
            // NoParent is the largest size_t, so the range test rejects it too. A place whose
            // descriptor was closed holds -1, and the directory is then read by its path.
            const auto& held = heldParents_[drive];
            if (parent < held.size() && held[parent].fd >= 0)
                way.parentFd = held[parent].fd;
            forget(letter, dosPath, *r);
        } else if (int code = resolveByListing(letter, dosPath, host); code != DriveOk) {
            return code;
        }
        if (!rootDeviceKnown_[drive]) {
            struct stat st {};
            if (stat(driveRoot(letter).c_str(), &st) != 0) {
                // The record is already forgotten, so this early return has to count the
                // subdirectory off, or its parent would wait for it in vain.
                releaseParent(drive, parent);
                return DriveNotReady;
            }
            rootDevice_[drive] = st.st_dev;
            rootDeviceKnown_[drive] = true;
        }
    }
    // Cleared before the new read: if that fails, openFile and hostPathOf find no last directory
    // instead of the one before. The old descriptor also has to be closed before lastFd_ is handed
    // out to be filled again.
    lastLetter_ = 0;
    forgetLastDirectory();
    int code = ahead.code;
    if (takenAhead) {
        // The room of the listing before goes back to the workers with this one's husk.
        std::swap(entries, ahead.entries);
        std::swap(last_, ahead.dir);
        std::swap(lastPreloaded_, ahead.preloaded);
        aheadHusk_ = std::move(ahead); // given back with the next one taken
    } else {
        way.onlyDevice = isRoot ? nullptr : &rootDevice_[drive];
        way.keptOpen = &lastFd_; // for the archives among its files
        code = readHostDirectory(host, way, entries, last_);
        lastFdTried_ = lastFd_ >= 0;
        // Released after the read, which may use the parent's descriptor, and before the result is
        // checked, so that a failed listing is counted off as well.
        releaseParent(drive, parent);
    }
    // DriveNoMoreFiles is the successful end of a listing. A root that is not found means the
    // drive is not ready, not that a path is wrong.
    if (code != DriveNoMoreFiles)
        return isRoot && code == DrivePathNotFound ? DriveNotReady : code;
    if (isRoot) {
        rootDevice_[drive] = last_.device;
        rootDeviceKnown_[drive] = true;
    }

    auto& memory = hostPaths_[drive];
    std::string& hostText = hostText_[drive];
    const bool slashed = !host.empty() && host.back() == '/';
    // What the workers listed, they remember: the rare subdirectory the walk reads out of
    // their order is found by listing its way down.
    const auto remembers = [&](const DirEntry& e) {
        return !takenAhead && (e.attributes & AttrDirectory) && e.name.view() != "." &&
               e.name.view() != "..";
    };
    // Counted with the same test that picks the records below: the parent's descriptor is closed
    // after exactly this many releases, so a differing count would close it too early or leave it
    // open.
    const auto subdirs =
        static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), remembers));
    const std::size_t held = subdirs ? holdLastDirectory(drive, subdirs) : NoParent;
    lastNames_.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DirEntry& e = entries[i];
        lastNames_.push_back(e.name);
        if (remembers(e)) {
            // An offset is kept, not a pointer, as the text moves when it grows. With 10 bytes
            // there, "/srv/c" and "GAMES" add 6 + 1 + 5, giving a record at 10 of length 12.
            const std::size_t at = hostText.size();
            hostText += host; // as joinHostPath joins them, without a string for each
            if (!slashed)
                hostText += '/';
            hostText += last_.longName(i);
            // The three pieces form the key in normalDosPath's form: "\GAMES\", "DOOM" and "\"
            // give "\GAMES\DOOM\". The index i is shared by entries, the long names, identities
            // and lastNames_, so none of them may be reordered.
            memory.put({dosPath, e.name.view(), "\\"},
                       Remembered{at, hostText.size() - at, last_.identities[i], held}, false);
        }
    }
    lastLetter_ = letter;
    lastDosPath_ = dosPath;
    lastHostPath_ = std::move(host);
    // lastEntryNamed compares only sizes to see whether its order is current. Without this, a
    // directory with as many entries as the one before would be searched in the old order.
    lastByName_.clear();
    return DriveNoMoreFiles;
}

HostDrives::~HostDrives() {
    forgetLastDirectory();
    for (std::size_t drive = 0; drive < heldParents_.size(); ++drive)
        closeHeldParents(drive);
}

std::size_t HostDrives::holdLastDirectory(std::size_t drive, std::size_t count) {
    if (lastFd_ < 0 || heldOpen_ >= MostHeldParents)
        return NoParent;
    // A duplicate, because lastFd_ is closed when the next directory is listed, while this one has
    // to last until the subdirectories are done. The limit above counts the held directories of
    // all drives together.
    const int fd = fcntl(lastFd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return NoParent;
    ++heldOpen_;
    heldParents_[drive].push_back(HeldParent{fd, count});
    return heldParents_[drive].size() - 1;
}

void HostDrives::releaseParent(std::size_t drive, std::size_t parent) {
    auto& held = heldParents_[drive];
    if (parent >= held.size() || held[parent].waiting == 0)
        return;
    HeldParent& p = held[parent];
    // With three subdirectories waiting goes 3, 2, 1, 0, and the last step closes the descriptor
    // unless closeHeldParents did so before. Places are removed only from the end, since the
    // records name them by index; an emptied one in the middle stays until those behind it are
    // gone.
    if (--p.waiting == 0 && p.fd >= 0) {
        close(p.fd);
        p.fd = -1;
        --heldOpen_;
    }
    // Those put last are released first, as the walk goes: their places go back as they do.
    while (!held.empty() && held.back().waiting == 0)
        held.pop_back();
}

// The places stay, each until its subdirectories are released: the memory still names them.
void HostDrives::closeHeldParents(std::size_t drive) {
    for (HeldParent& p : heldParents_[drive])
        if (p.fd >= 0) {
            close(p.fd);
            // The -1 keeps releaseParent from closing the same number again, which by then may
            // belong to another open file.
            p.fd = -1;
            --heldOpen_;
        }
}

// The order is built at the first lookup after a listing, so directories from which no file is
// wanted cost no sort. For README.TXT, GAMES, A.ZIP it is 2, 1, 0, and looking up GAMES returns 1,
// the index into the listing and not the place in the order.
long HostDrives::lastEntryNamed(const std::string& shortName) {
    if (lastByName_.size() != lastNames_.size()) {
        lastByName_.resize(lastNames_.size());
        for (std::size_t i = 0; i < lastByName_.size(); ++i)
            lastByName_[i] = static_cast<std::uint32_t>(i);
        std::sort(lastByName_.begin(), lastByName_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return lastNames_[a].view() < lastNames_[b].view();
        });
    }
    auto it = std::lower_bound(
        lastByName_.begin(), lastByName_.end(), shortName,
        [&](std::uint32_t i, const std::string& name) { return lastNames_[i].view() < name; });
    // lower_bound stops at the first name not below the one sought, which may be a different name.
    if (it == lastByName_.end() || lastNames_[*it].view() != shortName)
        return -1;
    return static_cast<long>(*it);
}

int HostDrives::lastDirectory() {
    // A failed try is remembered too, so the other files of a changed directory do not each open
    // and compare it again. A descriptor kept by the listing itself is returned without the
    // comparison below.
    if (lastFdTried_)
        return lastFd_;
    lastFdTried_ = true;
    int fd = open(lastHostPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0)
        return -1;
    // The check is made on the opened descriptor, so it holds for the directory that will be used
    // even if the path is moved meanwhile. Adding, removing or renaming an entry changes the
    // directory's modification time.
    if (fstat(fd, &st) != 0 || st.st_ino != last_.inode || st.st_dev != last_.device ||
        st.st_mtim.tv_sec != last_.modified.tv_sec ||
        st.st_mtim.tv_nsec != last_.modified.tv_nsec) {
        close(fd); // changed since it was listed: found again the long way
        return -1;
    }
    lastFd_ = fd;
    return fd;
}

void HostDrives::forgetLastDirectory() {
    if (lastFd_ >= 0)
        close(lastFd_);
    lastFd_ = -1;
    lastFdTried_ = false;
    lastPreloaded_.clear();
}

// An empty string stands for every failure: drive, directory or name. The call to rootReady also
// rejects letters outside A to Z before anything else uses them.
std::string HostDrives::hostPathOf(char letter, std::string_view dosPathIn,
                                   std::string_view shortNameIn) {
    if (rootReady(letter) != DriveOk)
        return std::string();
    const std::string dosPath = normalDosPath(dosPathIn);
    const std::string shortName = upperCp437Text(trimmedRight(shortNameIn));

    // The directory being read: found again without listing it, unless it changed since.
    struct stat st {};
    if (letter == lastLetter_ && dosPath == lastDosPath_ && stat(lastHostPath_.c_str(), &st) == 0 &&
        st.st_ino == last_.inode && st.st_dev == last_.device &&
        st.st_mtim.tv_sec == last_.modified.tv_sec &&
        st.st_mtim.tv_nsec == last_.modified.tv_nsec) {
        long i = lastEntryNamed(shortName);
        // The directory is unchanged, so a name missing from its listing is a final answer and
        // nothing is listed again.
        if (i < 0)
            return std::string();
        return joinHostPath(lastHostPath_, last_.longName(static_cast<std::size_t>(i)));
    }

    std::string host;
    if (resolveByListing(letter, dosPath, host) != DriveOk)
        return std::string();
    // resolveByListing leaves its last scratch listing at the parent, so the directory itself
    // still has to be read here.
    if (readHostDirectory(host, false, nullptr, scratchEntries_, scratch_) != DriveNoMoreFiles)
        return std::string();
    long i = findEntry(scratchEntries_, shortName);
    if (i < 0)
        return std::string();
    return joinHostPath(host, scratch_.longName(static_cast<std::size_t>(i)));
}

std::unique_ptr<ByteSource> HostDrives::openFile(char letter, std::string_view dosPath,
                                                 std::string_view shortName) {
    // Archives are read in small records, near each other: the windowed source suits them.
    auto source = std::make_unique<HostFileSource>();
    // A cleared lastLetter_ is 0, and the letter has not been checked yet; without the first test
    // a letter of 0 would match it.
    if (lastLetter_ && letter == lastLetter_ && normalDosPath(dosPath) == lastDosPath_) {
        // A file of the directory the walk just listed, opened relative to it.
        long i = lastEntryNamed(upperCp437Text(trimmedRight(shortName)));
        for (auto& [entry, preloaded] : lastPreloaded_)
            if (static_cast<long>(entry) == i && preloaded) {
                // Opened and read with its directory; removed or replaced since, it is
                // looked for again as it is now.
                std::unique_ptr<PreloadedFile> file = std::move(preloaded);
                if (file->stillThere())
                    return file;
            }
        int directory = i >= 0 ? lastDirectory() : -1;
        if (directory >= 0) {
            // A failure here is final. The search by path below is for a name not in the listing,
            // a directory that could not be reopened as it was, or one that was not listed last.
            if (!source->openAt(directory, last_.longName(static_cast<std::size_t>(i)).data()))
                return nullptr;
            return source;
        }
    }
    std::string host = hostPathOf(letter, dosPath, shortName);
    if (host.empty() || !source->open(host))
        return nullptr;
    return source;
}

const std::vector<std::string>& HostDrives::mapWarnings() {
    static const std::vector<std::string> none;
    return none;
}

void HostDrives::startReadAhead(char letter, const std::vector<std::string>& pending,
                                const DriveEnters& enters, const DriveOpensAhead& opens) {
    // The previous workers go first, even when the conditions below start no new ones.
    ahead_.reset();
    const int threads = driveReadThreads();
    if (!validLetter(letter) || threads <= 1)
        return;
    const std::size_t drive = static_cast<std::size_t>(letter - 'A');
    if (!rootDeviceKnown_[drive])
        return;
    // Paths are looked up as given, so they have to be in normalDosPath's form; one that is not
    // remembered is left out. The host path is copied because the drive's text changes as
    // directories are forgotten.
    std::vector<ReadAhead::Pending> known;
    for (const std::string& dosPath : pending)
        if (const Remembered* r = remembered(letter, dosPath))
            known.push_back({dosPath, std::string(rememberedHost(letter, *r)), r->identity});
    closeHeldParents(drive); // the workers list by path from here on
    ahead_ = std::make_unique<ReadAhead>(threads, rootDevice_[drive], enters, opens);
    aheadLetter_ = letter;
    ahead_->start(known);
}

// Later listings are read directly again. Subdirectories of a directory taken from the workers
// were not remembered, so they are resolved from the root.
void HostDrives::stopReadAhead() {
    ahead_.reset();
}

void HostDrives::reset() {
    ahead_.reset();
    aheadHusk_ = ListedAhead{};
    forgetLastDirectory();
    for (auto& memory : hostPaths_)
        memory.clear();
    for (std::size_t drive = 0; drive < heldParents_.size(); ++drive) {
        closeHeldParents(drive);
        heldParents_[drive].clear();
    }
    for (auto& text : hostText_)
        text.clear();
    rootDeviceKnown_.fill(false);
    // With the letter at 0 the remaining details in last_ are not consulted, so they can stay
    // until the next listing overwrites them.
    lastLetter_ = 0;
    lastDosPath_.clear();
    lastHostPath_.clear();
    lastNames_.clear();
    lastByName_.clear();
}

} // namespace velkor
