// A host file read as an archive: plain files only, unbuffered, through a read-ahead window.
#include "platform/files/host_file_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace velkor {

namespace {

constexpr std::size_t ReadAfterJump = 64;

} // namespace

HostFileSource::~HostFileSource() {
    if (file_)
        std::fclose(file_);
}

bool HostFileSource::open(const std::string& path) {
    std::error_code failed;
    if (file_ || path.empty() || !std::filesystem::is_regular_file(path, failed))
        return false;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_)
        return false;
    // Unbuffered: the read-ahead window decides how much is read.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    if (std::fseek(file_, 0, SEEK_END) == 0)
        size_ = std::max<long>(0, std::ftell(file_));
    return true;
}

bool HostFileSource::openAt(int directory, const char* name) {
    if (file_)
        return false;
    // Not blocking: a pipe put in the file's place since the listing is refused, not waited on.
    int fd = ::openat(directory, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(file_ = ::fdopen(fd, "rb"))) {
        ::close(fd);
        return false;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
    size_ = st.st_size;
    return true;
}

std::size_t HostFileSource::readAt(std::int64_t position, void* buffer, std::size_t n) {
    if (!file_ || position < 0 || position >= size_ || n == 0)
        return 0;
    n = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(n), size_ - position));
    if (n > sizeof ahead_.bytes)
        return readFromFile(position, buffer, n);
    return readThroughWindow(position, buffer, n);
}

std::int64_t HostFileSource::size() const {
    return size_;
}

std::size_t HostFileSource::readFromFile(std::int64_t position, void* buffer, std::size_t n) {
    if (std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0)
        return 0;
    return std::fread(buffer, 1, n, file_);
}

std::size_t HostFileSource::readThroughWindow(std::int64_t position, void* buffer, std::size_t n) {
    std::int64_t end = ahead_.start + static_cast<std::int64_t>(ahead_.length);
    if (ahead_.start < 0 || position < ahead_.start ||
        position + static_cast<std::int64_t>(n) > end) {
        bool continues = ahead_.lastEnd >= 0 && position >= ahead_.lastEnd &&
                         position - ahead_.lastEnd < static_cast<std::int64_t>(sizeof ahead_.bytes);
        std::size_t want = continues ? sizeof ahead_.bytes : std::max(n, ReadAfterJump);
        ahead_.start = position;
        ahead_.length = readFromFile(position, ahead_.bytes, want);
        end = ahead_.start + static_cast<std::int64_t>(ahead_.length);
    }
    std::size_t have = static_cast<std::size_t>(std::max<std::int64_t>(0, end - position));
    n = std::min(n, have);
    std::memcpy(buffer, ahead_.bytes + (position - ahead_.start), n);
    ahead_.lastEnd = position + static_cast<std::int64_t>(n);
    return n;
}

} // namespace velkor
