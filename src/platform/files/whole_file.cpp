// Host file reads and writes, with the retries after interrupted and short transfers.
#include "platform/files/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/replacement_file.h"

namespace velkor {

// Opens plain host files and moves bytes through them in loops that hide interrupted transfers.
// Both open functions check the file's type on the descriptor itself and clear O_NONBLOCK only
// afterwards. Whole reads go through openFileForReading and readSome; whole writes go through a
// replacement file and writeAll, while openFileForWriting changes the file in place.
int openFileForReading(const std::string& hostPath) {
    // Not blocking on a pipe without a writer; only a plain file is read.
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Chosen before close, which may change errno. st starts zeroed, so a failed fstat counts
        // as no folder and gives EINVAL.
        int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = why;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int openFileForWriting(const std::string& hostPath, WriteMode mode) {
    // Emptied only once it is known to be a plain file: O_TRUNC would act on a device.
    int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC;
    if (mode == WriteMode::Append)
        flags |= O_APPEND;
    int fd = hostPath.empty() ? -1 : ::open(hostPath.c_str(), flags, 0666);
    // With O_NONBLOCK a FIFO without a reader already fails to open; one with a reader opens and
    // is refused by the type check below.
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        (mode == WriteMode::Replace && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

long readSome(int fd, void* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(fd, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? -1 : static_cast<long>(n);
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as failure, as retrying it might never end.
        if (n <= 0)
            return false;
        // If 4 of 10 bytes were taken, the next write starts at the fifth with 6 left.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Offset 0 with length 0 covers the file to its end. This does not replace fsync: it waits for
// nothing and flushes no metadata.
void startWritingOut(int fd) {
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

WholeFileRead readWholeFile(const std::string& hostPath, std::string& out) {
    if (hostPath.empty())
        return WholeFileRead::CannotOpen;
    int fd = openFileForReading(hostPath);
    if (fd < 0)
        return WholeFileRead::CannotOpen;
    // Cleared only once the file is open; after a ReadError, out holds what was read before the
    // failure.
    out.clear();
    char buffer[4096];
    long n;
    while ((n = readSome(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return n < 0 ? WholeFileRead::ReadError : WholeFileRead::Ok;
}

bool writeWholeFile(const std::string& hostPath, std::string_view bytes) {
    ReplacementFile r;
    if (!beginReplacement(hostPath, r))
        return false;
    if (!writeAll(r.fd, bytes)) {
        // ReplacementFile has no destructor, so the descriptor and temporary file must be given up
        // here; commitReplacement cleans up after its own failures.
        abandonReplacement(r);
        return false;
    }
    return commitReplacement(r);
}

} // namespace velkor
