// Buffered byte streams over a file descriptor for the catalogue file: little-endian
// 32-bit integers and length-prefixed texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/short_string.h"

namespace velkor {

inline constexpr std::size_t CatalogStreamBufferSize = 1 << 16;

// Collects bytes and writes them to fd a buffer at a time. After the first failed write
// nothing more is written and failed stays set.
struct CatalogOutput {
    int fd = -1;
    bool failed = false;
    std::size_t used = 0;
    std::size_t unsent = 0; // written since the disk was last asked to write the file out
    unsigned char buffer[CatalogStreamBufferSize];

    void putByte(std::uint8_t b) {
        if (used == CatalogStreamBufferSize)
            flush();
        buffer[used++] = b;
    }
    void putInt32(std::uint32_t v) {
        if (CatalogStreamBufferSize - used < 4)
            flush();
        buffer[used++] = static_cast<unsigned char>(v);
        buffer[used++] = static_cast<unsigned char>(v >> 8);
        buffer[used++] = static_cast<unsigned char>(v >> 16);
        buffer[used++] = static_cast<unsigned char>(v >> 24);
    }
    // A length byte and the characters; the caller keeps text within 255 characters.
    void putText(std::string_view text);
    // Room for n more bytes (at most the buffer's size) at buffer + used, flushing first
    // when needed; the caller fills them and adds n to used.
    unsigned char* room(std::size_t n) {
        if (CatalogStreamBufferSize - used < n)
            flush();
        return buffer + used;
    }
    // Writes what is buffered; false once any write has failed.
    bool flush();
};

// Reads fd a buffer at a time. Every get returns false when the file ended (or a read
// failed) before the value was complete; readFailed tells the two apart.
struct CatalogInput {
    int fd = -1;
    bool readFailed = false;
    bool atEnd = false;
    std::size_t next = 0;
    std::size_t filled = 0;
    unsigned char buffer[CatalogStreamBufferSize];

    bool getByte(std::uint8_t& b) {
        if (next == filled && !refill())
            return false;
        b = buffer[next++];
        return true;
    }
    // Gives back the byte just got: only right after a getByte that returned true, whose
    // byte is then still in the buffer.
    void ungetByte() { --next; }
    bool getInt32(std::uint32_t& v) {
        if (!ensure(4))
            return false;
        v = int32At(next);
        next += 4;
        return true;
    }
    // Reads fd from its start, with nothing buffered.
    void restart(int from) {
        fd = from;
        readFailed = false;
        atEnd = false;
        next = filled = 0;
    }
    // A length byte and that many characters.
    bool getText(ShortString<255>& text);
    // Passes over a length byte and that many characters.
    bool skipText() {
        if (!ensure(1) || !ensure(1 + std::size_t{buffer[next]}))
            return false;
        next += 1 + std::size_t{buffer[next]};
        return true;
    }
    // True when n bytes (at most the buffer's size) are buffered from next on, reading more
    // after the ones left when needed; false when the file ends (or a read fails) first.
    bool ensure(std::size_t n) { return filled - next >= n || fill(n); }
    // The little-endian 32-bit integer buffered at position at.
    std::uint32_t int32At(std::size_t at) const {
        return static_cast<std::uint32_t>(buffer[at]) |
               static_cast<std::uint32_t>(buffer[at + 1]) << 8 |
               static_cast<std::uint32_t>(buffer[at + 2]) << 16 |
               static_cast<std::uint32_t>(buffer[at + 3]) << 24;
    }
    // Reads more bytes into the buffer; false at the end of the file or on a read error.
    bool refill();

  private:
    bool fill(std::size_t n);
};

} // namespace velkor
