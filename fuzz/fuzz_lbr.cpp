// Fuzzes the LBR reader.
#include "fuzz_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velkor::fuzzArchive("FUZZ.LBR", data, size);
}
