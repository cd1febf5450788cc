// A host file read as an archive: plain files only, unbuffered, through a read-ahead window.
#include "platform/files/host_file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/whole_file.h"

namespace velkor {

namespace {

// Reads a plain file by position with pread, within the size taken when it was opened. An object
// takes one file and refuses a second open. Requests larger than the window go straight into the
// caller's buffer; the others are copied out of ahead_, which is filled whole when reads run
// forward and sparingly after a jump.
constexpr std::size_t ReadAfterJump = 64;

} // namespace

HostFileSource::~HostFileSource() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool HostFileSource::open(const std::string& path) {
    if (fd_ >= 0 || path.empty())
        return false;
    // The type is asked of the open file: a plain file at listing time may be a FIFO now.
    fd_ = openFileForReading(path);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return false;
    size_ = std::max<std::int64_t>(0, st.st_size);
    return true;
}

bool HostFileSource::openAt(int directory, const char* name) {
    if (fd_ >= 0)
        return false;
    // Not blocking: a pipe put in the file's place since the listing is refused, not waited on.
    int fd = ::openat(directory, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = std::max<std::int64_t>(0, st.st_size);
    return true;
}

std::size_t HostFileSource::readAt(std::int64_t position, void* buffer, std::size_t n) {
    if (fd_ < 0 || position < 0 || position >= size_ || n == 0)
        return 0;
    // Cut to the size known from opening: at position 90 of 100, a request for 20 bytes becomes
    // 10.
    n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(n), size_ - position));
    if (n > sizeof ahead_.bytes)
        return readFromFile(position, buffer, n);
    return readThroughWindow(position, buffer, n);
}

std::int64_t HostFileSource::size() const {
    return size_;
}

bool HostFileSource::linked() const {
    // fstat still answers for a removed file while the descriptor is open, with a link count of 0
    // once its last name is gone.
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_nlink > 0;
}

std::size_t HostFileSource::readFromFile(std::int64_t position, void* buffer, std::size_t n) {
    std::size_t done = 0;
    // pread may give less than asked, so it is repeated until n bytes arrived, the file ends or an
    // error stops it; what came before the error still counts.
    while (done < n) {
        ssize_t got = ::pread(fd_, static_cast<char*>(buffer) + done, n - done,
                              static_cast<off_t>(position) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t HostFileSource::readThroughWindow(std::int64_t position, void* buffer, std::size_t n) {
    std::int64_t end = ahead_.start + static_cast<std::int64_t>(ahead_.length);
    if (ahead_.start < 0 || position < ahead_.start ||
        position + static_cast<std::int64_t>(n) > end) {
        // A read continues when it starts at or less than a window past the end of the last one.
        // After a read ending at 100, one at 100 fills the window, while 10 bytes at 90 outside it
        // fetch only 64.
        bool continues = ahead_.lastEnd >= 0 && position >= ahead_.lastEnd &&
                         position - ahead_.lastEnd < static_cast<std::int64_t>(sizeof ahead_.bytes);
        std::size_t want = continues ? sizeof ahead_.bytes : std::max(n, ReadAfterJump);
        ahead_.start = position;
        ahead_.length = readFromFile(position, ahead_.bytes, want);
        end = ahead_.start + static_cast<std::int64_t>(ahead_.length);
    }
    // A short read can leave the window with less than n bytes, or none; the copy and the returned
    // count shrink to match.
    std::size_t have = static_cast<std::size_t>(std::max<std::int64_t>(0, end - position));
    n = std::min(n, have);
    std::memcpy(buffer, ahead_.bytes + (position - ahead_.start), n);
    ahead_.lastEnd = position + static_cast<std::int64_t>(n);
    return n;
}

} // namespace velkor
