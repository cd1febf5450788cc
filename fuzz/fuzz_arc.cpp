// Fuzzes the ARC reader.
#include "fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velkor::fuzzArchive("FUZZ.ARC", data, size);
}
