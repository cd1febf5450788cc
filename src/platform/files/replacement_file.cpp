// Replacing a host file through a temporary file, so that a failed write never costs the old one.
#include "platform/files/replacement_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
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

// Temporary files are named "." + the target's name + "." + the process id + "." + a
// number + ".tmp", so that one left by a process that is gone can be told from one being
// written now. The process id of such a name, or 0 when the name is no temporary of base.
pid_t ownerOfTemporary(std::string_view name, std::string_view base) {
    std::string prefix(1, '.');
    prefix += base;
    prefix += '.';
    std::string_view suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return 0;
    std::string_view middle = name.substr(prefix.size());
    middle.remove_suffix(suffix.size());
    std::size_t dot = middle.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == middle.size() || dot > 9)
        return 0;
    long pid = 0;
    for (std::size_t i = 0; i < middle.size(); ++i) {
        char c = middle[i];
        if (i == dot)
            continue;
        if (c < '0' || c > '9')
            return 0;
        if (i < dot)
            pid = pid * 10 + (c - '0');
    }
    return static_cast<pid_t>(pid);
}

bool processIsGone(pid_t pid) {
    // EPERM: it runs under another user, and its file is not ours to take.
    return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The new file takes the old one's owner and group where this process may give them (as
// root, or a group of its own); the mode is set afterwards, as a change of owner may
// clear the set-id bits.
void keepOwnerAndMode(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)::fchmod(fd, old.st_mode & 07777); // the umask must not narrow the permissions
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
    removeAbandonedReplacements(target);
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
            keepOwnerAndMode(fd, st);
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

void removeAbandonedReplacements(const std::string& hostPath) {
    if (hostPath.empty() || hostPath.back() == '/')
        return;
    std::string target = followLinks(hostPath);
    std::string folder = folderOf(target);
    std::string base = baseOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (!processIsGone(ownerOfTemporary(name, base)))
            continue;
        std::string path = folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

bool isNewerFile(const std::string& hostPath, const std::string& thanPath) {
    struct stat st, than;
    if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (thanPath.empty() || ::stat(thanPath.c_str(), &than) != 0)
        return true;
    if (st.st_mtim.tv_sec != than.st_mtim.tv_sec)
        return st.st_mtim.tv_sec > than.st_mtim.tv_sec;
    return st.st_mtim.tv_nsec > than.st_mtim.tv_nsec;
}

} // namespace velkor
