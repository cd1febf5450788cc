// Fuzzes the disk image readers (FAT12/16/32, MBR partitions, ISO 9660) through the drive
// walk of the update: the label, the space, every directory, the archives in them; bounded,
// never a hang.
#include "fuzz_image_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velkor::fuzzDriveWalk(data, size);
    return 0;
}
