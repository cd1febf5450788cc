// Private copies of files inside disk images, for viewers that need a host path.
#include "platform/files/private_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/files/byte_source.h"
#include "platform/files/whole_file.h"

namespace velkor {

namespace {

// A catalogued name is only a name here: no separator or dot entry can lead elsewhere.
std::string safeFileName(std::string_view name) {
    std::string s;
    for (char c : name)
        s += c == '/' || c == '\0' ? '_' : c;
    if (s.empty() || s == "." || s == "..")
        s = "FILE";
    return s;
}

} // namespace

PrivateCopy::~PrivateCopy() {
    if (!path_.empty())
        unlink(path_.c_str());
    if (!folder_.empty())
        rmdir(folder_.c_str());
}

bool PrivateCopy::make(ByteSource& source, std::string_view name) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkor-view-XXXXXX").string();
    if (!mkdtemp(pattern.data())) // mode 0700: only this user may enter it
        return false;
    folder_ = pattern;
    std::string path = folder_ + "/" + safeFileName(name);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    path_ = path;
    char buffer[65536];
    bool ok = true;
    for (std::int64_t at = 0; ok && at < source.size();) {
        std::size_t got = source.readAt(at, buffer, sizeof buffer);
        ok = got > 0 && writeAll(fd, std::string_view(buffer, got));
        at += static_cast<std::int64_t>(got);
    }
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(path_.c_str());
        path_.clear();
    }
    return ok;
}

} // namespace velkor
