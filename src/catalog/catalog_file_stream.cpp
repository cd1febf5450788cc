// The buffered catalogue file streams: whole-buffer writes and refilling reads.
#include "catalog/catalog_file_stream.h"

#include <cstring>

#include "platform/whole_file.h"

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
    if (!failed && used > 0)
        failed = !writeAll(fd, std::string_view(reinterpret_cast<const char*>(buffer), used));
    used = 0;
    return !failed;
}

bool CatalogInput::refill() {
    if (atEnd || readFailed)
        return false;
    long n = readSome(fd, buffer, catalogStreamBufferSize);
    if (n < 0)
        readFailed = true;
    else if (n == 0)
        atEnd = true;
    next = 0;
    filled = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n > 0;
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
