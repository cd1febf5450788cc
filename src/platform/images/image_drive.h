// A drive letter that stands for an image file: the filesystem inside it, read-only.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/drives.h"
#include "platform/files/byte_source.h"
#include "platform/images/image_volume.h"

namespace velkor {

// The bytes of the image file at hostPath, unpacked into memory when it is gzip-compressed;
// null when it cannot be opened or unpacked.
std::shared_ptr<ByteSource> openImageFile(const std::string& hostPath);

// The filesystem in the image: a bare FAT volume, an ISO 9660 volume, or the first FAT
// partition of a partitioned disk; null when it holds none of them.
std::unique_ptr<ImageVolume> openImageVolume(const std::shared_ptr<ByteSource>& image);

// The label of a volume in the listing form: upper-cased, 8 characters, a dot and the rest
// when it is longer than 8.
std::string listedImageLabel(std::string_view stored);

// One image as a drive. The file is opened when first asked for and again whenever it has
// changed on the host; paths are resolved by listing each directory on the way from the
// root, and the places of the directories listed are remembered until the root is listed
// again. A directory listed under one path since then is a read fault under any other.
class ImageDrive {
  public:
    explicit ImageDrive(std::string hostPath);
    // A drive over a source that never changes (tests and benchmarks).
    explicit ImageDrive(std::shared_ptr<ByteSource> image);

    const std::string& hostPath() const { return hostPath_; }

    // What the Drives operations of the same names give for the drive: DriveNotReady when
    // the image cannot be opened or holds no filesystem this program reads;
    // DriveReadFault for a directory that is damaged or lies outside the image.
    int findVolumeLabel(std::string& label);
    int listDirectory(std::string_view dosPath, std::vector<DirEntry>& entries);
    std::string diskIdentity();
    std::int64_t diskFree();
    std::int64_t diskSize();
    std::unique_ptr<ByteSource> openFile(std::string_view dosPath, std::string_view shortName);

  private:
    bool ready();
    int placeOf(const std::string& dosPath, ImagePlace& place);
    int list(const std::string& dosPath, const ImagePlace& place, std::vector<DirEntry>& entries);

    std::string hostPath_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    off_t size_ = -1;
    timespec modified_{};

    std::shared_ptr<ByteSource> image_;
    std::unique_ptr<ImageVolume> volume_;
    std::unordered_map<std::string, ImagePlace> places_; // DOS path of each directory listed
    // The DOS path that listed each directory (by its start) since the root was listed: a
    // directory met again under another path is a loop in the image.
    std::unordered_map<std::int64_t, std::string> entered_;

    // The directory listed last, kept to find its files by name.
    std::string lastDosPath_;
    bool lastValid_ = false;
    std::vector<DirEntry> lastEntries_;
    std::vector<ImagePlace> lastPlaces_;
    std::unordered_map<std::string, std::size_t> lastByName_; // built when first needed
    std::vector<DirEntry> scratch_;
    std::vector<ImagePlace> scratchPlaces_;
};

} // namespace velkor
