// A random-access run of bytes: a host file, an image held in memory, a file inside an image.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velkor {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Copies up to n bytes from position into buffer (which holds at least n) and returns how
    // many arrived: none at or past size(), below 0 or after a failure of the medium.
    virtual std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) = 0;
    // The number of bytes there are.
    virtual std::int64_t size() const = 0;
};

} // namespace velkor
