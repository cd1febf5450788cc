// The identity of a host file, from stat.
#include "platform/files/file_identity.h"

#include <sys/stat.h>

namespace velkor {

namespace {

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

FileIdentity openFileIdentity(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? identityFrom(st) : FileIdentity{};
}

} // namespace velkor
