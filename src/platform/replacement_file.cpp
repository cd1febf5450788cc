// Replacing a host file through a temporary file, so that a failed write never costs the old one.
#include "platform/replacement_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velkor {

namespace {

// The file a name finally stands for, so that saving through a symbolic link replaces the
// file it points to rather than the link.
std::string followLinks(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    return path; // a dangling link: replace the link itself
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void closeQuietly(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

bool beginReplacement(const std::string& hostPath, ReplacementFile& out) {
    out = ReplacementFile{};
    if (hostPath.empty() || hostPath.back() == '/')
        return false;
    std::string target = followLinks(hostPath);
    mode_t mode = 0666;
    bool replacing = false;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        // Only a plain file is replaced; a folder, device or pipe is not a file of ours.
        if (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0)
            return false;
        mode = st.st_mode & 07777;
        replacing = true;
    }
    std::string folder = folderOf(target);
    std::string stem = folder + "/." + baseOf(target) + "." + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = stem + "." + std::to_string(attempt) + ".tmp";
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        if (replacing)
            (void)::fchmod(fd, mode); // the umask must not narrow the old file's permissions
        out.fd = fd;
        out.tempPath = temp;
        out.targetPath = target;
        return true;
    }
    return false;
}

bool commitReplacement(ReplacementFile& r) {
    if (r.fd < 0)
        return false;
    bool ok = ::fsync(r.fd) == 0;
    ok = (::close(r.fd) == 0) && ok;
    r.fd = -1;
    if (ok)
        ok = ::rename(r.tempPath.c_str(), r.targetPath.c_str()) == 0;
    if (!ok) {
        ::unlink(r.tempPath.c_str());
        r.tempPath.clear();
        return false;
    }
    r.tempPath.clear(); // it is the target's name now: a later abandon must not remove it
    // Make the new name itself durable; a failure here no longer risks the old contents.
    int dir = ::open(folderOf(r.targetPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

void abandonReplacement(ReplacementFile& r) {
    closeQuietly(r.fd);
    if (!r.tempPath.empty())
        ::unlink(r.tempPath.c_str());
    r.tempPath.clear();
}

} // namespace velkor
