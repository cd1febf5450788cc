// Fuzzes the catalogue file reader: whatever it reads, saving it and reading that back
// gives the same records, and nothing crashes, leaks or hangs.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "catalog/catalog_file_volumes.h"
#include "fuzz_support.h"

using namespace velkor;

namespace {

std::string saved() {
    int fd = memfd_create("saved", 0);
    if (fd < 0 || !writeCatalogRecords(fd))
        std::abort();
    std::string bytes = fuzzFileBytes(fd);
    close(fd);
    return bytes;
}

// The labels read without records are those the reader gives, with its verdict on the file.
void checkVolumeNames(const std::uint8_t* data, std::size_t size) {
    int fd = fuzzMemoryFile(data, size);
    std::vector<std::string> names;
    CatalogFileRead scanned = readCatalogVolumeNames(fd, names);
    close(fd);
    fd = fuzzMemoryFile(data, size);
    CatalogFileRead read = readCatalogFile(fd, {}, [] {});
    close(fd);
    if (scanned != read || names.size() != static_cast<std::size_t>(catalog.volumeTable.count()))
        std::abort();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] != catalog.volumeTable[static_cast<int>(i) + 1]->name.str())
            std::abort();
    removeEveryVolume();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzSetUp();
    checkVolumeNames(data, size);
    int fd = fuzzMemoryFile(data, size);
    readCatalogRecords(fd);
    close(fd);
    std::string first = saved();
    removeEveryVolume();
    fd = fuzzMemoryFile(reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
    if (!readCatalogRecords(fd))
        std::abort(); // what the writer wrote must read back
    close(fd);
    if (saved() != first)
        std::abort(); // load, save, load again: the same records
    removeEveryVolume();
    return 0;
}
