// Finding the first FAT partition in the master boot record of an image.
#include "platform/images/image_partition.h"

#include "platform/files/image_file_source.h"
#include "platform/images/image_bytes.h"

namespace velkor {

namespace {

bool isFatType(unsigned type) {
    switch (type) {
    case 0x01: // FAT12
    case 0x04: // FAT16 below 32 MB
    case 0x06: // FAT16
    case 0x0B: // FAT32
    case 0x0C: // FAT32, LBA
    case 0x0E: // FAT16, LBA
    case 0x11: // the same, hidden
    case 0x14:
    case 0x16:
    case 0x1B:
    case 0x1C:
    case 0x1E:
        return true;
    default:
        return false;
    }
}

} // namespace

std::shared_ptr<ByteSource> firstFatPartition(const std::shared_ptr<ByteSource>& image) {
    unsigned char mbr[512];
    if (!image || image->readAt(0, mbr, sizeof mbr) != sizeof mbr || mbr[510] != 0x55 ||
        mbr[511] != 0xAA)
        return nullptr;
    for (int i = 0; i < 4; ++i) {
        const unsigned char* p = mbr + 446 + 16 * i;
        if ((p[0] != 0 && p[0] != 0x80) || !isFatType(p[4]))
            continue;
        const std::int64_t start = std::int64_t{le32(p + 8)} * 512;
        const std::int64_t length = std::int64_t{le32(p + 12)} * 512;
        if (start == 0 || length == 0 || start >= image->size())
            continue;
        return sliceOf(image, start, length);
    }
    return nullptr;
}

} // namespace velkor
