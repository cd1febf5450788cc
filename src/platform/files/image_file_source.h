// Byte sources over host files and over parts of other sources.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/byte_source.h"

namespace velkor {

// The bytes of the plain host file hostPath, read in place; null when it cannot be opened
// (or is no plain file). Its size is the size the file had when it was opened.
std::unique_ptr<ByteSource> openHostFileSource(const std::string& hostPath);

// The bytes [offset, offset + length) of whole; reads past the end of whole bring what
// whole holds, as a medium that fails there.
std::unique_ptr<ByteSource> sliceOf(std::shared_ptr<ByteSource> whole, std::int64_t offset,
                                    std::int64_t length);

// Whole number of bytes read from ByteSources by this process: what the benchmarks report.
std::int64_t hostBytesRead();

} // namespace velkor
