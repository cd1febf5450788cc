// The buffered catalogue file streams: whole-buffer writes and refilling reads.
#include "catalog/catalog_file_stream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace velkor {

void CatalogOutput::putText(std::string_view text) {
    std::size_t n = text.size() > 255 ? 255 : text.size();
    putByte(static_cast<std::uint8_t>(n));
    if (catalogStreamBufferSize - used < n)
        flush();
    std::memcpy(buffer + used, text.data(), n);
    used += n;
}

bool CatalogOutput::flush() {
    std::size_t done = 0;
    while (!failed && done < used) {
        ssize_t n = ::write(fd, buffer + done, used - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failed = true;
        else
            done += static_cast<std::size_t>(n);
    }
    used = 0;
    return !failed;
}

bool CatalogInput::refill() {
    if (atEnd || readFailed)
        return false;
    for (;;) {
        ssize_t n = ::read(fd, buffer, catalogStreamBufferSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readFailed = true;
        else if (n == 0)
            atEnd = true;
        next = 0;
        filled = n > 0 ? static_cast<std::size_t>(n) : 0;
        return n > 0;
    }
}

bool CatalogInput::getText(ShortString<255>& text) {
    std::uint8_t n;
    if (!getByte(n))
        return false;
    char chars[255];
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t b;
        if (!getByte(b))
            return false;
        chars[i] = static_cast<char>(b);
    }
    text.assign(std::string_view(chars, n));
    return true;
}

} // namespace velkor
