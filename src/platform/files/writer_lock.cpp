// The advisory lock of a file's writers, through flock on the file or its folder.
#include "platform/files/writer_lock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace velkor {

namespace {

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file, or its folder when there is no file yet; -1 when neither opens.
int openLockTarget(const std::string& hostPath) {
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    return ::open(folderOf(hostPath).c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
}

// True when what fd locks is still what hostPath stands for: the same file, or, for the
// folder, still no file of that name.
bool stillTheTarget(int fd, const std::string& hostPath) {
    struct stat locked, named;
    if (::fstat(fd, &locked) != 0)
        return false;
    bool found = ::stat(hostPath.c_str(), &named) == 0;
    if (S_ISDIR(locked.st_mode))
        return !found && errno == ENOENT;
    return found && named.st_dev == locked.st_dev && named.st_ino == locked.st_ino;
}

} // namespace

WriterLockResult lockWriter(const std::string& hostPath, WriterLock& out, int waitMilliseconds) {
    unlockWriter(out);
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        int fd = openLockTarget(hostPath);
        if (fd < 0)
            return WriterLockResult::Unavailable;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (stillTheTarget(fd, hostPath)) {
                out.fd = fd;
                return WriterLockResult::Held;
            }
            ::close(fd); // replaced or made meanwhile: lock what the name stands for now
        } else {
            const bool busy = errno == EWOULDBLOCK || errno == EINTR;
            ::close(fd);
            if (!busy)
                return WriterLockResult::Unavailable;
        }
        if (std::chrono::steady_clock::now() >= until)
            return WriterLockResult::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void unlockWriter(WriterLock& lock) {
    if (lock.fd >= 0)
        ::close(lock.fd); // closing gives the flock back
    lock.fd = -1;
}

} // namespace velkor
