// The identity of a host file, from stat.
#include "platform/files/file_identity.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace velkor {

namespace {

// Identities taken by path and by descriptor go through one conversion, so both compare equal for
// the same unchanged file. When stat or fstat fails, for whatever reason, the default identity
// with exists false is returned.
FileIdentity identityFrom(const struct stat& st) {
    FileIdentity id;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modifiedSeconds = st.st_mtim.tv_sec;
    id.modifiedNanoseconds = st.st_mtim.tv_nsec;
    return id;
}

} // namespace

FileIdentity fileIdentity(const std::string& hostPath) {
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 ? identityFrom(st) : FileIdentity{};
}

std::string canonicalPath(const std::string& hostPath) {
    char resolved[PATH_MAX];
    if (::realpath(hostPath.c_str(), resolved))
        return resolved;
    // realpath fails on a name that does not exist, so the folder is resolved alone and the name
    // put back. A bare name resolves ".", and "/new" keeps "/" as its folder.
    const std::size_t slash = hostPath.rfind('/');
    std::string folder(".");
    if (slash != std::string::npos)
        folder.assign(hostPath, 0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    if (!::realpath(folder.c_str(), resolved))
        return hostPath;
    std::string path(resolved);
    if (path != "/")
        path.push_back('/');
    path.append(name);
    return path;
}

FileIdentity openFileIdentity(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? identityFrom(st) : FileIdentity{};
}

} // namespace velkor
