// Where the bytes of a file come from: a file on the host, bytes in memory, a file inside a
// disk image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velkor {

// Bytes read at an offset. The archive readers see nothing else of where an archive lies.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Copies up to n bytes from position into buffer (which holds at least n) and returns how
    // many arrived: none at or past size(), below 0 or after a failure of the medium.
    virtual std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) = 0;
    // The number of bytes there are.
    virtual std::int64_t size() const = 0;
};

// Bytes held in memory by the caller, who keeps them alive while the source is read.
class MemoryByteSource final : public ByteSource {
  public:
    explicit MemoryByteSource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) override;
    std::int64_t size() const override;

  private:
    std::string_view bytes_;
};

} // namespace velkor
