// The drive seam: drive letters mapped onto host directories, listed as DOS would list them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_counts.h"
#include "base/packed_date_time.h"
#include "base/short_string.h"
#include "platform/files/byte_source.h"

namespace velkor {

// The result codes of the drive operations, as DOS numbers them.
inline constexpr int DriveOk = 0;
inline constexpr int DriveFileNotFound = 2;
inline constexpr int DrivePathNotFound = 3;
inline constexpr int DriveAccessDenied = 5;
inline constexpr int DriveNoMoreFiles = 18;
inline constexpr int DriveNotReady = 21;
inline constexpr int DriveReadFault = 30; // a directory that cannot be read as stored
inline constexpr int DriveGeneralFailure = 31;

// The attribute bits of a directory entry.
inline constexpr std::uint8_t AttrReadOnly = 1;
inline constexpr std::uint8_t AttrHidden = 2;
inline constexpr std::uint8_t AttrSystem = 4;
inline constexpr std::uint8_t AttrVolumeLabel = 8;
inline constexpr std::uint8_t AttrDirectory = 16;
inline constexpr std::uint8_t AttrArchive = 32;

// One entry of a directory listing.
struct DirEntry {
    ShortString<12> name; // 8.3 form: base, and a dot and the extension when there is one
    std::uint8_t attributes = 0;
    // A subdirectory of a host directory carries 1980-01-01: its parent's listing does not
    // look at it, and nothing catalogues a directory's date.
    PackedDateTime dateTime;
    std::int32_t size = 0;     // held to LargestSize, as the catalogue's field holds it
    std::int64_t fullSize = 0; // in full, past 2 GB too
    // The name the filesystem gives the entry (UTF-8) when it is not name in another case;
    // empty when name is all of it.
    std::string longName;
};

// Whether the walk reads the subdirectory entry (DOS path dosPath, ending in "\\") of a
// directory it has listed.
using DriveEnters = std::function<bool(const DirEntry& entry, const std::string& dosPath)>;

// Whether the walk will open the file entry (its long name hostName) of the directory at DOS
// path dosPath to read it as an archive; asked on the threads that list ahead.
using DriveOpensAhead = std::function<bool(const DirEntry& entry, std::string_view hostName,
                                           const std::string& dosPath)>;

// The seam itself. The real implementation reads the drive map beside the option file; the
// test one maps letters onto temporary directories and can be told to fail.
class Drives {
  public:
    virtual ~Drives() = default;
    virtual int driveCount() = 0;
    virtual std::string driveRoot(char letter) = 0;
    virtual int findVolumeLabel(char letter, std::string& label) = 0;
    virtual int listDirectory(char letter, std::string_view dosPath,
                              std::vector<DirEntry>& entries) = 0;
    // Empty where the drive cannot tell.
    virtual std::string diskIdentity(char /*letter*/) { return {}; }
    virtual std::int64_t diskFree(char letter) = 0;
    virtual std::int64_t diskSize(char letter) = 0;
    virtual std::string hostPathOf(char letter, std::string_view dosPath,
                                   std::string_view shortName) = 0;
    // The bytes of a file listed on a drive (as hostPathOf finds it), read in place.
    virtual std::unique_ptr<ByteSource> openFile(char letter, std::string_view dosPath,
                                                 std::string_view shortName) = 0;
    virtual const std::vector<std::string>& mapWarnings() = 0;
    // Lists ahead of listDirectory; a drive that cannot does nothing (see startReadAhead).
    virtual void startReadAhead(char, const std::vector<std::string>&, const DriveEnters&,
                                const DriveOpensAhead&) {}
    virtual void stopReadAhead() {}
    // Forgets every remembered path and listing (and, for the real map, the map itself).
    virtual void reset() = 0;
};

// The number of logical drives: the highest drive letter in use ('A' = 1).
int driveCount();

// The host directory drive letter stands for, or empty when the letter is not mapped.
std::string driveRoot(char letter);

// The label of the filesystem mounted exactly at the drive's directory, in the listing form
// (up to 8 characters, then a dot and the rest): DriveOk and the label; DriveNoMoreFiles
// when the drive has no label; DriveNotReady for an unmapped letter or a directory that does
// not exist or cannot be opened.
int findVolumeLabel(char letter, std::string& label);

// Lists the directory at dosPath ("\" or "\DOS\UTIL\") of the drive into entries, in the
// order the host lists them ("." and ".." first below the root), and returns
// DriveNoMoreFiles when the whole directory was listed. Any other code is a failure and
// leaves entries empty: DrivePathNotFound, DriveAccessDenied, DriveNotReady or
// DriveGeneralFailure (an input/output error and the like). Short names are unique within
// the directory and the same on every read of it while it is unchanged. Files and links to
// files are listed; links to directories, devices, pipes and sockets are not; a directory
// that holds another filesystem than the drive's root lists as empty.
int listDirectory(char letter, std::string_view dosPath, std::vector<DirEntry>& entries);

// The identity of the disk in the drive, which tells apart two disks of one label: "FAT
// 1A2B-3C4D" (the volume serial of a FAT image, or of a mounted FAT filesystem),
// "ISO 2023080112000000 MY_CD" (a CD's creation date and volume identifier), "UUID ..."
// (the filesystem UUID of another mounted disk); empty when the drive has none or is not
// the root of a mounted filesystem.
std::string diskIdentity(char letter);

// Free space and total size of the drive's filesystem in bytes (not limited), 0 when the
// drive cannot be asked.
std::int64_t diskFree(char letter);
std::int64_t diskSize(char letter);

// The host path of a file listed on a drive: drive letter, DOS path of its directory and its
// short name as listed (trailing blanks ignored). Each directory on the way is listed, so a
// changed disk is followed. Empty when it cannot be found.
std::string hostPathOf(char drive, std::string_view dosPath, std::string_view shortName);

// The bytes of a file listed on a drive: drive letter, DOS path of its directory and its
// short name as listed (trailing blanks ignored); null when it cannot be found or opened. A
// file inside an image drive is read from the image where it lies (it has no host path:
// hostPathOf gives empty for it); a damaged chain ends the bytes that arrive.
std::unique_ptr<ByteSource> openFile(char drive, std::string_view dosPath,
                                     std::string_view shortName);

// Lets worker threads (driveReadThreads of them; none with one) list the directories the
// walk of the drive will read next ahead of it: pending is the walk's stack of DOS paths (the
// next to be read last), enters tells which subdirectories of a listed directory it reads.
// listDirectory then hands over what was read ahead, with the same results as listing it then.
// The files opens names are opened with their directory and read (up to a bound), and
// openFile hands them over. Stopped by stopReadAhead, by the listing of the drive's root and
// by resetDrives.
void startReadAhead(char drive, const std::vector<std::string>& pending, const DriveEnters& enters,
                    const DriveOpensAhead& opens = {});
void stopReadAhead();

// The lines of the drive map that could not be read, one warning text each.
const std::vector<std::string>& driveMapWarnings();

// Forgets what the current drive seam remembers, as a program that has not started.
void resetDrives();

} // namespace velkor
