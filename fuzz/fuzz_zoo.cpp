// Fuzzes the ZOO reader.
#include "fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velkor::fuzzArchive("FUZZ.ZOO", data, size);
}
