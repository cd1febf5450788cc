// Reading host files and slices of sources through the ByteSource interface.
#include "platform/files/image_file_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/files/whole_file.h"

namespace velkor {

namespace {

// Serves positioned reads from two kinds of source: a plain host file, read with pread on a
// descriptor the source owns, and a byte range of another source, which shifts the position and
// passes the read on. Both cut a request down to a size fixed at construction, so a read at or
// past the end brings 0 bytes. Slices can be stacked, each adding its own offset. The counter is
// raised by PreadSource alone, so bytes that pass through several slices are counted once.
std::atomic<std::int64_t> bytesFromHost{0};

// Large reads at any offset, as an image is read: no window, one pread each.
class PreadSource : public ByteSource {
  public:
    PreadSource(int fd, std::int64_t size) : fd_(fd), size_(size) {}
    ~PreadSource() override { close(fd_); }
    PreadSource(const PreadSource&) = delete;
    PreadSource& operator=(const PreadSource&) = delete;

    std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) override {
        if (position < 0 || position >= size_)
            return 0;
        // The check above keeps the difference positive: with size_ 1000, a read of 512 at 900
        // becomes one of 100.
        n = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(n), size_ - position));
        std::size_t got = 0;
        // pread may bring less than asked, so each turn asks for the rest: after 60 of 100 bytes,
        // 40 more at position + 60.
        while (got < n) {
            ssize_t r = pread(fd_, static_cast<char*>(buffer) + got, n - got,
                              static_cast<off_t>(position + static_cast<std::int64_t>(got)));
            if (r < 0 && errno == EINTR)
                continue;
            // 0 means the file has become shorter than size_; an error ends the loop too, and the
            // caller sees just a short count.
            if (r <= 0)
                break;
            got += static_cast<std::size_t>(r);
        }
        bytesFromHost += static_cast<std::int64_t>(got);
        return got;
    }
    std::int64_t size() const override { return size_; }

  private:
    int fd_;
    std::int64_t size_;
};

class SliceSource : public ByteSource {
  public:
    SliceSource(std::shared_ptr<ByteSource> whole, std::int64_t offset, std::int64_t length)
        : whole_(std::move(whole)), offset_(offset), length_(length) {}

    std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) override {
        if (position < 0 || position >= length_)
            return 0;
        n = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(n), length_ - position));
        return whole_->readAt(offset_ + position, buffer, n);
    }
    std::int64_t size() const override { return length_; }

  private:
    // Shared, so the underlying source lives as long as any slice of it.
    std::shared_ptr<ByteSource> whole_;
    std::int64_t offset_;
    std::int64_t length_;
};

} // namespace

std::unique_ptr<ByteSource> openHostFileSource(const std::string& hostPath) {
    int fd = openFileForReading(hostPath);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // No PreadSource owns the descriptor yet, so it must be closed here.
        close(fd);
        return nullptr;
    }
    return std::make_unique<PreadSource>(fd, static_cast<std::int64_t>(st.st_size));
}

std::unique_ptr<ByteSource> sliceOf(std::shared_ptr<ByteSource> whole, std::int64_t offset,
                                    std::int64_t length) {
    offset = std::max<std::int64_t>(offset, 0);
    // A negative length gives an empty slice, whose readAt refuses every position.
    length = std::max<std::int64_t>(length, 0);
    return std::make_unique<SliceSource>(std::move(whole), offset, length);
}

std::int64_t hostBytesRead() {
    return bytesFromHost.load();
}

} // namespace velkor
