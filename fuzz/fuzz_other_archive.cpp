// Fuzzes the reader of today's archives (tar and its compressions, 7z, RAR, CAB, cpio, ISO,
// xar): libarchive picks the format from the bytes, so one name serves them all.
#include "fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velkor::fuzzArchive("FUZZ.TAR", data, size);
}
