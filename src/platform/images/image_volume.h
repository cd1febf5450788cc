// What a filesystem inside an image offers the image drive: its directories by place, its
// label, its space and its files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/files/byte_source.h"

namespace velkor {

// Where a directory or file lies in the image, as its filesystem counts: the first cluster
// (FAT) or the byte offset of the extent (ISO 9660), and the length in bytes of a file or an
// extent.
struct ImagePlace {
    std::int64_t start = 0;
    std::int64_t length = 0;
    bool root = false;
};

class ImageVolume {
  public:
    virtual ~ImageVolume() = default;
    virtual ImagePlace rootPlace() = 0;
    // Lists the directory at place into entries, with the place of each entry index for
    // index in places: DriveNoMoreFiles, or DriveReadFault (entries empty) when the
    // directory lies outside the image or its chain is damaged.
    virtual int readDirectory(const ImagePlace& place, std::vector<DirEntry>& entries,
                              std::vector<ImagePlace>& places) = 0;
    // The label as stored, trailing blanks removed; empty when the volume has none.
    virtual std::string label() = 0;
    // The disk's identity ("FAT 1A2B-3C4D", "ISO 2023080112000000 MY_CD"), empty for none.
    virtual std::string identity() = 0;
    virtual std::int64_t freeBytes() = 0;
    virtual std::int64_t totalBytes() = 0;
    // The bytes of the file at place, read in place from the image; a damaged chain ends the
    // bytes that arrive where it breaks.
    virtual std::unique_ptr<ByteSource> openFile(const ImagePlace& place) = 0;
};

} // namespace velkor
