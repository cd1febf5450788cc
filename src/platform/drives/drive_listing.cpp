// One host directory read in one pass: names first, then each entry looked at by name.
#include "platform/drives/drive_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/drives/drive_short_names.h"
#include "platform/drives/listed_times.h"
#include "platform/drives/vfat_listing.h"

namespace velkor {

namespace {

// An entry kept for the listing, before its short name is known.
struct Kept {
    // Left unset when made: the listing fills each one in place, the kernel most of it.
    Kept() {} // not = default, which would clear it
    std::uint32_t nameAt;
    bool directory;
    bool looked; // st holds what a look at it found
    struct stat st;
};

// Permission bits are access rights, not attributes: a write-protected tree is no hidden one.
std::uint8_t attributesOf(std::string_view longName, bool directory) {
    std::uint8_t a = directory ? AttrDirectory : AttrArchive;
    if (!longName.empty() && longName[0] == '.')
        a |= AttrHidden;
    return a;
}

// Fills e in place: an entry of an earlier listing keeps the room of its long name. A
// subdirectory not looked at (st null) is dated as the oldest date an entry can have.
void setEntry(DirEntry& e, std::string_view shortName, std::uint8_t attributes,
              const struct stat* st) {
    e.name = shortName;
    e.attributes = attributes;
    e.dateTime =
        st ? listedFileTime(st->st_mtim.tv_sec) : packDateTime(DateTimeParts{1980, 1, 1, 0, 0, 0});
    e.fullSize = (attributes & AttrDirectory) || !st ? 0 : static_cast<std::int64_t>(st->st_size);
    e.size = heldToLimit(e.fullSize);
    e.longName.clear();
}

// The next entry of a listing filled in place.
DirEntry& nextEntry(std::vector<DirEntry>& entries, std::size_t& filled) {
    if (filled == entries.size())
        entries.emplace_back();
    return entries[filled++];
}

// Looks at one name: false when it is left out (vanished, a special file, a link to
// anything but a file); code set when the directory cannot be read as a whole.
bool lookAt(int fd, const char* name, unsigned char type, Kept& k, int& code) {
    if (type == DT_FIFO || type == DT_CHR || type == DT_BLK || type == DT_SOCK)
        return false;
    if (type == DT_DIR) {
        // Nothing is taken from it here that its own listing does not look at once it is
        // open, by its descriptor, without a second lookup of its name: one that is gone by
        // then has vanished, as one gone before this look would have.
        k.directory = true;
        return true;
    }
    k.looked = true;
    if (type == DT_LNK) {
        // A link stands for its target; a broken or unreachable one is left out.
        if (fstatat(fd, name, &k.st, 0) != 0 || !S_ISREG(k.st.st_mode))
            return false;
        k.directory = false;
        return true;
    }
    if (fstatat(fd, name, &k.st, AT_SYMLINK_NOFOLLOW) != 0) {
        // Gone since the names were read (in /proc a process that ended gives ESRCH).
        if (driveCodeOf(errno) != DrivePathNotFound)
            code = driveCodeOf(errno);
        return false;
    }
    if (S_ISLNK(k.st.st_mode)) {
        if (fstatat(fd, name, &k.st, 0) != 0 || !S_ISREG(k.st.st_mode))
            return false;
        k.directory = false;
        return true;
    }
    k.directory = S_ISDIR(k.st.st_mode);
    return k.directory || S_ISREG(k.st.st_mode);
}

// What a vfat mount stores for the names of the directory being read.
// Each thread that lists directories has its own of these.
struct StoredNames {
    bool vfat = false;
    std::unordered_map<std::string, std::string> shortOf; // long name -> stored short name
    std::vector<int> attributes;                          // per kept name; -1 when not told
};
thread_local StoredNames stored;

// Whether the directory is on vfat: asked once for each filesystem (device) a walk meets,
// and again when the question itself is replaced.
thread_local dev_t vfatDevice = 0;
thread_local bool vfatDeviceKnown = false;
thread_local bool vfatOfDevice = false;
thread_local bool (*vfatAskedBy)(int) = nullptr;
thread_local dev_t listedDevice = 0;

bool isVfatCached(int fd) {
    if (vfatDeviceKnown && vfatDevice == listedDevice && vfatAskedBy == vfatQueries().isVfat)
        return vfatOfDevice;
    vfatOfDevice = vfatQueries().isVfat(fd);
    vfatDevice = listedDevice;
    vfatAskedBy = vfatQueries().isVfat;
    vfatDeviceKnown = true;
    return vfatOfDevice;
}

void askVfat(int fd, const std::string& raw, const std::vector<Kept>& kept) {
    stored.shortOf.clear();
    stored.attributes.assign(kept.size(), -1);
    stored.vfat = isVfatCached(fd);
    if (!stored.vfat)
        return;
    if (!vfatQueries().readShortNames(fd, stored.shortOf))
        stored.shortOf.clear(); // the stable form stands in
    for (std::size_t i = 0; i < kept.size(); ++i) {
        std::uint8_t a = 0;
        if (vfatQueries().readAttributes(fd, raw.data() + kept[i].nameAt, a))
            stored.attributes[i] = a;
    }
}

void useStoredShortNames(const std::vector<std::string_view>& longNames,
                         std::vector<ShortString<12>>& shortNames) {
    static thread_local std::string text;
    for (std::size_t i = 0; i < longNames.size() && !stored.shortOf.empty(); ++i) {
        auto it = stored.shortOf.find(std::string(longNames[i]));
        if (it == stored.shortOf.end() || it->second.empty() || it->second.size() > 12)
            continue;
        utf8ToCp437(it->second, text);
        for (char& c : text)
            c = upperCp437(c);
        shortNames[i] = text;
    }
}

// The attribute byte the filesystem stores: read-only, hidden, system and archive as they
// are; the directory bit from what the entry is, as the walk goes by it.
std::uint8_t storedAttributes(int storedByte, bool directory) {
    auto a = static_cast<std::uint8_t>(storedByte &
                                       (AttrReadOnly | AttrHidden | AttrSystem | AttrArchive));
    return directory ? static_cast<std::uint8_t>(a | AttrDirectory) : a;
}

// Where a listing call that leaves room for another record has surely reached the end of the
// directory, so that the call that would say so can be left out: on tmpfs, which lists from
// memory, and on ext4 for a directory of one block, which is read whole or fails whole. (A
// longer ext4 directory may give the records before a block it cannot read, and the error
// only on the next call.) The filesystem is asked once for each device a thread meets.
thread_local dev_t endsDevice = 0;
thread_local bool endsDeviceKnown = false;
thread_local long endsType = 0;
thread_local long endsBlockSize = 0;

bool shortReadEnds(int fd, const struct stat* self) {
    if (!endsDeviceKnown || endsDevice != listedDevice) {
        struct statfs fs {};
        endsType = fstatfs(fd, &fs) == 0 ? static_cast<long>(fs.f_type) : 0;
        endsBlockSize = static_cast<long>(fs.f_bsize);
        endsDevice = listedDevice;
        endsDeviceKnown = true;
    }
    if (endsType == TMPFS_MAGIC)
        return true;
    return endsType == EXT4_SUPER_MAGIC && self && self->st_size > 0 &&
           self->st_size <= endsBlockSize;
}

// The kernel's directory record: its length at byte 16, the type at 18, the name from 19 on.
constexpr std::size_t RecordLengthAt = 16;
constexpr std::size_t RecordTypeAt = 18;
constexpr std::size_t RecordNameAt = 19;
constexpr std::size_t NamesChunk = 4 * 1024;
// More than the longest record: one of 255 bytes of name takes 280.
constexpr std::size_t RoomForAnotherRecord = 512;

// Every record of the open directory into raw, as the kernel gives them, the names staying
// there for the listing; used is where they end. They are read into a buffer of the thread's
// that is only ever grown, so that it is not filled afresh for each directory, and copied to
// raw: a listing waiting for the walk holds what its names take, not the room of a read.
// When endsShort, a call that leaves room for another record is the last. 0, or the errno of
// a failed read.
int readRecords(int fd, bool endsShort, std::string& raw, std::size_t& used) {
    static thread_local std::string records;
    used = 0;
    int error = 0;
    for (;;) {
        if (records.size() - used < NamesChunk)
            records.resize(std::max(2 * records.size(), used + 2 * NamesChunk));
        long n = syscall(SYS_getdents64, fd, records.data() + used, records.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : 0;
            break;
        }
        used += static_cast<std::size_t>(n);
        if (endsShort && records.size() - used >= RoomForAnotherRecord)
            break;
    }
    raw.assign(records, 0, used);
    return error;
}

} // namespace

bool sameNameButCase(std::string_view shortName, std::string_view longName) {
    // ASCII letters only, as the C locale's toupper, without a library call for each.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return shortName.size() == longName.size() &&
           std::equal(shortName.begin(), shortName.end(), longName.begin(),
                      [&](char a, char b) { return upper(a) == upper(b); });
}

int driveCodeOf(int error) {
    switch (error) {
    case ENOENT:
    case ESRCH: // a /proc entry of a process that ended
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DrivePathNotFound;
    case EACCES:
    case EPERM:
        return DriveAccessDenied;
    default:
        return DriveGeneralFailure;
    }
}

PackedDateTime packedFileTime(std::time_t t) {
    std::tm tm{};
    if (!localtime_r(&t, &tm) || tm.tm_year < 80)
        return packDateTime(DateTimeParts{1980, 1, 1, 0, 0, 0});
    if (tm.tm_year > 207)
        return packDateTime(DateTimeParts{2107, 12, 31, 23, 59, 58});
    return packDateTime(DateTimeParts{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                      tm.tm_min, std::min(tm.tm_sec, 59)});
}

int readHostDirectory(const std::string& hostPath, bool withDots, const dev_t* onlyDevice,
                      std::vector<DirEntry>& entries, HostDirectory& dir) {
    ListingWay way;
    way.withDots = withDots;
    way.onlyDevice = onlyDevice;
    return readHostDirectory(hostPath, way, entries, dir);
}

namespace {

// The listing, into the first filled entries of entries.
int listInto(const std::string& hostPath, const ListingWay& way, std::vector<DirEntry>& entries,
             std::size_t& filled, HostDirectory& dir) {
    const bool withDots = way.withDots;
    static thread_local std::vector<Kept> kept;
    static thread_local std::vector<unsigned char> types;
    static thread_local std::vector<std::uint32_t> nameAt;
    static thread_local std::vector<std::string_view> longNames;
    static thread_local std::vector<ShortString<12>> shortNames;

    dir.nameAt.clear();
    dir.identities.clear();
    if (way.keptOpen)
        *way.keptOpen = -1;
    const std::size_t slash = hostPath.rfind('/');
    int fd =
        way.parentFd >= 0 && slash != std::string::npos
            ? openat(way.parentFd, hostPath.c_str() + slash + 1, O_RDONLY | O_DIRECTORY | O_CLOEXEC)
            : open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return driveCodeOf(errno);
    struct stat self {};
    const bool selfLooked = !(way.known && way.known->known);
    if (!selfLooked) {
        self.st_dev = way.known->device;
        self.st_ino = way.known->inode;
        self.st_mtim = way.known->modified;
    } else if (fstat(fd, &self) != 0) {
        int code = driveCodeOf(errno);
        close(fd);
        return code;
    }
    dir.device = self.st_dev;
    dir.inode = self.st_ino;
    dir.modified = self.st_mtim;
    if (way.onlyDevice && self.st_dev != *way.onlyDevice) {
        close(fd); // another filesystem: a volume is one filesystem
        return DriveNoMoreFiles;
    }
    listedDevice = self.st_dev;

    // All names first: the kernel's records, read into dir.names, where they stay.
    std::string& raw = dir.names;
    std::size_t used = 0;
    int readError = readRecords(fd, shortReadEnds(fd, selfLooked ? &self : nullptr), raw, used);
    types.clear();
    nameAt.clear();
    std::uint32_t dotAt = 0, dotDotAt = 0;
    bool haveDot = false, haveDotDot = false;
    for (std::size_t at = 0; at + RecordNameAt < used;) {
        std::uint16_t length;
        std::memcpy(&length, raw.data() + at + RecordLengthAt, sizeof length);
        if (length == 0)
            break;
        const char* name = raw.data() + at + RecordNameAt;
        const auto where = static_cast<std::uint32_t>(at + RecordNameAt);
        if (name[0] == '.' && name[1] == '\0') {
            dotAt = where;
            haveDot = true;
        } else if (name[0] == '.' && name[1] == '.' && name[2] == '\0') {
            dotDotAt = where;
            haveDotDot = true;
        } else {
            nameAt.push_back(where);
            types.push_back(static_cast<unsigned char>(raw[at + RecordTypeAt]));
        }
        at += length;
    }
    if (withDots && !(haveDot && haveDotDot)) {
        if (raw.size() < used + 5)
            raw.resize(used + 5);
        std::memcpy(raw.data() + used, ".\0..\0", 5);
        dotAt = static_cast<std::uint32_t>(used);
        dotDotAt = dotAt + 2;
    }

    // Then each name looked at relative to the open directory.
    // Each entry is looked at in its place: nothing is cleared or copied for it first.
    kept.resize(types.size());
    std::size_t keptCount = 0;
    bool anyLooked = false;
    int code = readError ? driveCodeOf(readError) : DriveNoMoreFiles;
    for (std::size_t i = 0; i < types.size() && code == DriveNoMoreFiles; ++i) {
        Kept& k = kept[keptCount];
        k.nameAt = nameAt[i];
        k.directory = false;
        k.looked = false;
        int failure = DriveNoMoreFiles;
        if (lookAt(fd, raw.data() + nameAt[i], types[i], k, failure))
            ++keptCount;
        anyLooked = anyLooked || k.looked;
        if (failure != DriveNoMoreFiles)
            code = failure;
    }
    // A directory that cannot be searched lists its names but fails every look by name: where
    // the kernel told each entry a subdirectory, one of them is looked at, so that such a
    // directory is denied whatever it holds.
    if (code == DriveNoMoreFiles && !anyLooked && keptCount > 0) {
        Kept& first = kept[0];
        if (!lookAt(fd, raw.data() + first.nameAt, DT_UNKNOWN, first, code)) {
            std::move(kept.begin() + 1, kept.begin() + static_cast<std::ptrdiff_t>(keptCount),
                      kept.begin());
            --keptCount; // gone, or no longer a directory or a file
        }
    }
    kept.resize(keptCount);
    if (code == DriveNoMoreFiles)
        askVfat(fd, raw, kept);
    if (code != DriveNoMoreFiles || !way.keptOpen)
        close(fd);
    else
        *way.keptOpen = fd;
    if (code != DriveNoMoreFiles)
        return code;

    longNames.clear();
    for (const Kept& k : kept)
        longNames.emplace_back(raw.data() + k.nameAt);
    makeShortNames(longNames, shortNames);
    useStoredShortNames(longNames, shortNames);

    dir.identities.resize(kept.size() + (withDots ? 2 : 0));
    if (withDots) {
        dir.nameAt.push_back(dotAt);
        dir.nameAt.push_back(dotDotAt);
        setEntry(nextEntry(entries, filled), ".", AttrDirectory, &self);
        // Dated as "." is, as DOS dates both when it makes a directory: the walk skips
        // both, and a look at the parent for each directory read would cost a call each.
        setEntry(nextEntry(entries, filled), "..", AttrDirectory, &self);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        dir.nameAt.push_back(kept[i].nameAt);
        const Kept& k = kept[i];
        std::uint8_t attributes = stored.attributes[i] >= 0
                                      ? storedAttributes(stored.attributes[i], k.directory)
                                      : attributesOf(longNames[i], k.directory);
        DirEntry& e = nextEntry(entries, filled);
        setEntry(e, shortNames[i], attributes, k.looked ? &k.st : nullptr);
        if (k.directory)
            dir.identities[filled - 1] =
                k.looked ? DirIdentity{true, k.st.st_dev, k.st.st_ino, k.st.st_mtim}
                         : DirIdentity{};
        if (!sameNameButCase(shortNames[i].view(), longNames[i]))
            e.longName = longNames[i];
    }
    return DriveNoMoreFiles;
}

} // namespace

int readHostDirectory(const std::string& hostPath, const ListingWay& way,
                      std::vector<DirEntry>& entries, HostDirectory& dir) {
    std::size_t filled = 0;
    const int code = listInto(hostPath, way, entries, filled, dir);
    entries.resize(code == DriveNoMoreFiles ? filled : 0);
    return code;
}

} // namespace velkor
