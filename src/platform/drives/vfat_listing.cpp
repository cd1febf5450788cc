// The stored short names and attributes of a vfat mount, through the FAT ioctls.
#include "platform/drives/vfat_listing.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstring>

namespace velkor {

namespace {

bool kernelIsVfat(int dirFd) {
    struct statfs s {};
    return fstatfs(dirFd, &s) == 0 && s.f_type == MSDOS_SUPER_MAGIC;
}

bool kernelShortNames(int dirFd, std::unordered_map<std::string, std::string>& shortOf) {
    // A directory of its own, so that the caller's reading position is left alone.
    int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct __fat_dirent d[2];
    int r;
    while ((r = ioctl(fd, VFAT_IOCTL_READDIR_BOTH, d)) > 0) {
        // Without a long name the kernel leaves the second entry empty.
        if (d[1].d_reclen == 0 || d[1].d_name[0] == '\0')
            continue;
        shortOf.emplace(std::string(d[1].d_name), std::string(d[0].d_name));
    }
    close(fd);
    return r == 0;
}

bool kernelAttributes(int dirFd, const char* name, std::uint8_t& attributes) {
    int fd = openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::uint32_t a = 0;
    bool ok = ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &a) == 0;
    close(fd);
    attributes = static_cast<std::uint8_t>(a);
    return ok;
}

} // namespace

VfatQueries realVfatQueries() {
    return VfatQueries{kernelIsVfat, kernelShortNames, kernelAttributes};
}

VfatQueries& vfatQueries() {
    static VfatQueries queries = realVfatQueries();
    return queries;
}

} // namespace velkor
