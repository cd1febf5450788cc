// The buffered catalogue file streams: whole-buffer writes and refilling reads.
#include "catalog/catalog_file_stream.h"

#include <cstring>

#include "platform/files/whole_file.h"

namespace velkor {

namespace {

constexpr std::size_t WriteOutEvery = 1 << 20;

} // namespace

void CatalogOutput::putText(std::string_view text) {
    std::size_t n = text.size() > 255 ? 255 : text.size();
    putByte(static_cast<std::uint8_t>(n));
    if (CatalogStreamBufferSize - used < n)
        flush();
    std::memcpy(buffer + used, text.data(), n);
    used += n;
}

bool CatalogOutput::flush() {
    if (!failed && used > 0)
        failed = !writeAll(fd, std::string_view(reinterpret_cast<const char*>(buffer), used));
    // A large file goes to the disk while the rest is written, not all at the final fsync.
    unsent += used;
    if (!failed && unsent >= WriteOutEvery) {
        startWritingOut(fd);
        unsent = 0;
    }
    used = 0;
    return !failed;
}

bool CatalogInput::refill() {
    next = filled = 0;
    return fill(1);
}

bool CatalogInput::fill(std::size_t n) {
    // What is left moves to the front, so that a value is always whole in the buffer.
    std::size_t left = filled - next;
    if (left > 0 && next > 0)
        std::memmove(buffer, buffer + next, left);
    next = 0;
    filled = left;
    while (filled < n) {
        if (atEnd || readFailed) {
            next = filled; // a value cut short is gone, as the bytes read of it
            return false;
        }
        long got = readSome(fd, buffer + filled, CatalogStreamBufferSize - filled);
        if (got < 0)
            readFailed = true;
        else if (got == 0)
            atEnd = true;
        else
            filled += static_cast<std::size_t>(got);
    }
    return true;
}

bool CatalogInput::getText(ShortString<255>& text) {
    if (!ensure(1))
        return false;
    std::size_t n = buffer[next];
    if (!ensure(1 + n))
        return false;
    text.assign(std::string_view(reinterpret_cast<const char*>(buffer + next + 1), n));
    next += 1 + n;
    return true;
}

} // namespace velkor
