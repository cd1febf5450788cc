// Fuzzes the option file parser: what it reads, written and parsed again, is the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "shell/option_file.h"

using namespace velkor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzSetUp();
    if (!parseOptionFile(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    std::string first = formatOptionFile();
    if (!parseOptionFile(first))
        std::abort(); // what the writer wrote must parse
    if (formatOptionFile() != first)
        std::abort(); // parse, write, parse: the same options
    return 0;
}
