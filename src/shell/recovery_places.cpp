// The recovery file's places beyond the catalogue's folder.
#include "shell/recovery_places.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/environment.h"
#include "platform/platform.h"

namespace velkor {

namespace {

constexpr const char* PrivateFolder = "/tmp";

std::string baseOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// 8 hex digits of the whole path: the same catalogue gives the same name at every start.
std::string pathHash(const std::string& path) {
    // Room for the 8 digits and the closing NUL; the mask below keeps the low 32 bits, so the text
    // never grows longer.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x",
                  static_cast<unsigned>(std::hash<std::string>{}(path)&0xFFFFFFFFu));
    return hex;
}

// Puts the current folder before a relative path, so that equal names in different folders hash
// differently. Works on the text alone: links and ".." stay as they are, and a failing getcwd
// gives the path back unchanged.
std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    char here[4096];
    return ::getcwd(here, sizeof here) ? std::string(here) + "/" + path : path;
}

// "velkor-" + the hash + "-": every private file of this catalogue begins so.
std::string privatePrefix(const std::string& besidePath) {
    return "velkor-" + pathHash(absolute(besidePath)) + "-";
}

} // namespace

std::string stateRecoveryPath(const std::string& besidePath) {
    std::string state = platform().environment->variable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME counts as unset, since its meaning would change with the current
    // folder.
    if (state.empty() || state[0] != '/') {
        std::string home = platform().environment->variable("HOME");
        if (home.empty())
            return {};
        state = home + "/.local/state";
    }
    // With HOME=/home/u and no XDG_STATE_HOME, /data/X.SAV gives /home/u/.local/state/velkor/,
    // then the hash, "-" and X.SAV.
    return state + "/velkor/" + pathHash(absolute(besidePath)) + "-" + baseOf(besidePath);
}

bool makeFoldersFor(const std::string& path) {
    // Starts at 1 to pass over the root slash. Only what precedes a slash is made, outermost
    // first: /a/b/c makes /a and /a/b, while c is left to the caller as the file.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

int createPrivateRecoveryFile(const std::string& besidePath, std::string& path) {
    std::string name = std::string(PrivateFolder) + "/" + privatePrefix(besidePath) + "XXXXXX.SAV";
    // mkstemps writes the chosen name over the X's, so it needs a writable, NUL-terminated copy.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // The 4 is the length of ".SAV", the part after the X's that mkstemps must keep.
    int fd = ::mkstemps(buffer.data(), 4); // O_EXCL and mode 0600
    if (fd >= 0)
        path = buffer.data();
    return fd;
}

std::string newestPrivateRecoveryFile(const std::string& besidePath) {
    const std::string prefix = privatePrefix(besidePath);
    DIR* dir = ::opendir(PrivateFolder);
    if (!dir)
        return {};
    std::string newest;
    struct timespec newestTime {};
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (!name.starts_with(prefix) || !name.ends_with(".SAV"))
            continue;
        std::string path = std::string(PrivateFolder) + "/" + name;
        // lstat looks at the entry itself, so a symbolic link fails the S_ISREG test whatever it
        // points to.
        struct stat st;
        // Only a plain file of this user's: another user's file of that name is no recovery.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            continue;
        // Nanoseconds decide only within the same second: 10 s 5 ns beats 10 s 3 ns. On an exact
        // tie the entry met first stays.
        if (newest.empty() || st.st_mtim.tv_sec > newestTime.tv_sec ||
            (st.st_mtim.tv_sec == newestTime.tv_sec && st.st_mtim.tv_nsec > newestTime.tv_nsec)) {
            newest = path;
            newestTime = st.st_mtim;
        }
    }
    ::closedir(dir);
    return newest;
}

} // namespace velkor
