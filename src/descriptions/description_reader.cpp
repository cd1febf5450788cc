// Buffered reading of the description file at a movable read position.
#include "descriptions/description_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/whole_file.h"

namespace velkor {

// Serves small reads and line skips from a block of the file held in memory. The read position is
// only a number: moving it costs nothing, and the next access refills the buffer by pread if the
// position lies outside the bytes held. Opening closes the previous file first, so after a failed
// open nothing is open.
bool DescriptionReader::open(const std::string& hostPath) {
    close();
    if (hostPath.empty())
        return false;
    int f = openFileForReading(hostPath);
    if (f < 0)
        return false;
    struct stat st;
    if (::fstat(f, &st) != 0) {
        ::close(f);
        return false;
    }
    fd = f;
    size = static_cast<std::int64_t>(st.st_size);
    position = 0;
    bufferStart = 0;
    filled = 0;
    buffer.resize(DescriptionBufferSize);
    return true;
}

void DescriptionReader::close() {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    // Empties the buffered range, so that a file opened later is never served bytes of this one.
    filled = 0;
}

bool DescriptionReader::fillAtPosition() {
    if (position >= bufferStart && position < bufferStart + static_cast<std::int64_t>(filled))
        return true;
    if (fd < 0 || position < 0)
        return false;
    ssize_t got;
    do
        got = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(position));
    while (got < 0 && errno == EINTR);
    // The block starts exactly at the read position, so after a jump backwards the bytes before it
    // are not held. A failed read or the end of the file leaves the range empty, and both callers
    // stop.
    bufferStart = position;
    filled = got > 0 ? static_cast<std::size_t>(got) : 0;
    return filled > 0;
}

std::size_t DescriptionReader::read(char* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n && fillAtPosition()) {
        std::size_t offset = static_cast<std::size_t>(position - bufferStart);
        std::size_t take = std::min(n - done, filled - offset);
        std::memcpy(out + done, buffer.data() + offset, take);
        done += take;
        position += static_cast<std::int64_t>(take);
    }
    return done;
}

bool DescriptionReader::skipPastLineFeed() {
    while (fillAtPosition()) {
        std::size_t offset = static_cast<std::size_t>(position - bufferStart);
        const char* start = buffer.data() + offset;
        const void* lf = std::memchr(start, '\n', filled - offset);
        if (lf) {
            position += static_cast<const char*>(lf) - start + 1;
            return true;
        }
        // No line feed in the rest of the block: go on from its end, which makes the next call
        // refill.
        position += static_cast<std::int64_t>(filled - offset);
    }
    return false;
}

} // namespace velkor
