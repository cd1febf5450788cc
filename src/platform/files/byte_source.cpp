// Bytes in memory read as an archive.
#include "platform/files/byte_source.h"

#include <algorithm>
#include <cstring>

namespace velkor {

std::size_t MemoryByteSource::readAt(std::int64_t position, void* buffer, std::size_t n) {
    if (n == 0 || position < 0 || position >= size())
        return 0; // an empty buffer may be null, which memcpy may not be given
    std::size_t at = static_cast<std::size_t>(position);
    n = std::min(n, bytes_.size() - at);
    std::memcpy(buffer, bytes_.data() + at, n);
    return n;
}

std::int64_t MemoryByteSource::size() const {
    return static_cast<std::int64_t>(bytes_.size());
}

} // namespace velkor
