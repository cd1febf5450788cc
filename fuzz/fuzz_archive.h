// One archive reader fuzzed through the byte source the drive scan gives it: any bytes
// end in a status, with every record freed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "archives/archive_contents.h"
#include "base/options.h"
#include "catalog/record_operations.h"
#include "catalog/records.h"
#include "fuzz_support.h"
#include "platform/files/byte_source.h"

namespace velkor {

inline int fuzzArchive(std::string_view name, const std::uint8_t* data, std::size_t size) {
    fuzzSetUp();
    options.readArchiveDescriptions = true;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MemoryByteSource source(bytes);
    FileRec* file = newFileRec();
    file->name = padded<12>(name);
    file->size = static_cast<std::int32_t>(size);
    readArchiveMembers(*file, source);
    freeFile(file);
    return 0;
}

} // namespace velkor
