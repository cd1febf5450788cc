// Reading one host directory as a DOS directory listing.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drives.h"

namespace velkor {

// A directory as one look at it found it: enough to know it again, and its date. Not known
// when its parent's listing did not look at it, as it does not where the kernel tells a
// directory by its record: the directory's own listing looks at it once it is open.
struct DirIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
};

// What a listing leaves besides its entries: the long name of each entry and the state of
// the directory when it was read. Reused from listing to listing.
struct HostDirectory {
    std::string names; // the directory's records as read, the long names among them in place
    std::vector<std::uint32_t> nameAt; // for each entry: where its long name (NUL-ended) starts
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    // For each entry that is a directory, what a look at it found, if one was taken; unused
    // for the others.
    std::vector<DirIdentity> identities;

    std::string_view longName(std::size_t entry) const {
        return std::string_view(names.data() + nameAt[entry]);
    }
};

// Lists the directory at hostPath into entries (order of the host; "." and ".." first when
// withDots) and its long names into dir. When onlyDevice is not null and the directory lies on
// another filesystem, the listing is empty. The directory is opened once and every entry is
// looked at by name relative to it. Returns DriveNoMoreFiles, or DrivePathNotFound,
// DriveAccessDenied, DriveGeneralFailure with entries empty.
int readHostDirectory(const std::string& hostPath, bool withDots, const dev_t* onlyDevice,
                      std::vector<DirEntry>& entries, HostDirectory& dir);

// How a directory is listed beyond its path.
struct ListingWay {
    bool withDots = false;
    const dev_t* onlyDevice = nullptr;
    // The directory as its parent's listing found it: not asked about again once open when
    // it is known.
    const DirIdentity* known = nullptr;
    // Where the open directory is left for the caller, who closes it; -1 when the listing
    // failed. Null: closed.
    int* keptOpen = nullptr;
    // When not -1, the open directory the one listed lies in, under the last component of its
    // path: it is opened relative to that, without looking up the whole path again.
    int parentFd = -1;
};
int readHostDirectory(const std::string& hostPath, const ListingWay& way,
                      std::vector<DirEntry>& entries, HostDirectory& dir);

// A modification time as the packed local date and time of a directory entry, held to the
// years 1980 to 2107.
PackedDateTime packedFileTime(std::time_t t);

// True when the short name is the long name apart from the case of its letters, so that the
// long name tells nothing more.
bool sameNameButCase(std::string_view shortName, std::string_view longName);

// The code of a failed open or stat.
int driveCodeOf(int error);

} // namespace velkor
