// Fuzzes the description file and its index: any bytes, with an index built from them or
// taken from the bytes themselves, are checked and looked up without a crash or a hang.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/record_operations.h"
#include "catalog/records.h"
#include "descriptions/build_index.h"
#include "descriptions/lookup_description.h"
#include "descriptions/open_description_files.h"
#include "fuzz_support.h"
#include "ui/screen.h"

using namespace velkor;

namespace {

std::string memoryPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

void lookUp(DescriptionRun& run, std::string_view name) {
    FileRec* file = newFileRec();
    file->name = padded<12>(name);
    freeDescription(lookupDescription(run, *file));
    freeFile(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzSetUp();
    resetScreen(25);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte chooses the index: one devezur would build, or raw bytes of the input.
    bool built = size == 0 || (data[0] & 1);
    std::string index =
        built ? indexFileBytes(indexPositions(bytes)) : std::string(bytes.substr(0, IndexFileSize));
    int dsc = fuzzMemoryFile(data, size);
    int ndx = fuzzMemoryFile(reinterpret_cast<const std::uint8_t*>(index.data()), index.size());
    DescriptionRun run;
    if (run.file.open(memoryPath(dsc)) && readDescriptionIndex(memoryPath(ndx), run) == 1 &&
        checkIndexAgainstFile(run) == IndexCheck::Matches) {
        for (std::string_view name : {"README.TXT", "A", "ZZZZZZZZ.ZZZ", "MAIN.C", "README.DOC"})
            lookUp(run, name);
        if (size > 12)
            lookUp(run, bytes.substr(1, 12));
    }
    run.file.close();
    close(dsc);
    close(ndx);
    return 0;
}
