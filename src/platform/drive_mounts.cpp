// Mount points and filesystem labels read from /proc and /dev/disk/by-label.
#include "platform/drive_mounts.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/drive_short_names.h"

namespace velkor {

namespace {

// Answers questions about mounted filesystems from the Linux mount table, which is read afresh for
// each question. mediaMountPoints filters it by folder; hostFilesystemLabel finds the mount at a
// directory and then the by-label link that leads to the same device. listedVolumeLabel only
// reshapes text. What cannot be read gives an empty result, not an error.
struct MountLine {
    std::string mountPoint;
    std::string source;
    dev_t device = 0;
};

// /proc/self/mountinfo: id parent major:minor root mount-point options ... - type source ...
std::vector<MountLine> mountTable() {
    std::vector<MountLine> mounts;
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers, root, point, word;
        if (!(fields >> id >> parent >> numbers >> root >> point))
            continue;
        // The number of optional fields before the lone "-" varies, so the type and source can
        // only be found by reading up to it.
        while (fields >> word && word != "-") {
        }
        std::string type, source;
        fields >> type >> source;
        MountLine m;
        m.mountPoint = unescapeMountText(point);
        m.source = unescapeMountText(source);
        unsigned major = 0, minor = 0;
        if (std::sscanf(numbers.c_str(), "%u:%u", &major, &minor) == 2)
            m.device = makedev(major, minor);
        mounts.push_back(std::move(m));
    }
    return mounts;
}

// Empty when the path cannot be resolved; the callers test for that.
std::string realPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string unescapeMountText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // i + 3 < size makes sure that all four characters of an escape are there; a cut-off one
        // is copied as it stands. "\x20" gives 2 * 16 + 0 = 32, a blank.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            hexValue(text[i + 2]) >= 0 && hexValue(text[i + 3]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            // Three here and one by the loop skip the whole escape.
            i += 3;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' &&
                   text[i + 1] <= '3' && text[i + 2] >= '0' && text[i + 2] <= '7' &&
                   text[i + 3] >= '0' && text[i + 3] <= '7') {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32. A first digit of at most 3 keeps the value
            // within a byte: "\377" is 255.
            out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                     (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> mediaMountPoints() {
    std::vector<std::string> points;
    for (const MountLine& m : mountTable()) {
        const std::string& p = m.mountPoint;
        // Something must follow the prefix: "/mnt/usb" counts, a mount at "/mnt" itself does not.
        for (std::string_view prefix : {"/media/", "/mnt/", "/run/media/"})
            if (p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0) {
                points.push_back(p);
                break;
            }
    }
    return points;
}

std::string hostFilesystemLabel(const std::string& dir) {
    std::string real = realPath(dir);
    if (real.empty())
        return std::string();
    const MountLine* found = nullptr;
    // found points into this vector, so it must stay unchanged until the search is over.
    std::vector<MountLine> mounts = mountTable();
    for (const MountLine& m : mounts)
        if (m.mountPoint == real)
            found = &m; // the last one mounted there is the one seen
    if (!found)
        return std::string();
    // Resolved because the source may itself be a link. A source outside /dev/ leaves this empty,
    // and the device number alone decides.
    std::string source = found->source.rfind("/dev/", 0) == 0 ? realPath(found->source) : "";
    const std::string folder = "/dev/disk/by-label";
    DIR* d = opendir(folder.c_str());
    if (!d)
        return std::string();
    std::string label;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        std::string link = folder + "/" + e->d_name;
        struct stat st {};
        if (stat(link.c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
            continue;
        // The paths are compared as well because some filesystems, such as btrfs, show a device
        // number in the mount table that is not that of the block device.
        if (st.st_rdev == found->device || (!source.empty() && realPath(link) == source)) {
            label = unescapeMountText(e->d_name);
            break;
        }
    }
    closedir(d);
    return label;
}

std::string listedVolumeLabel(std::string_view hostLabel) {
    std::string text;
    utf8ToCp437(hostLabel, text);
    for (char& c : text)
        c = upperCp437(c);
    // Cut after the conversion, when each character is one byte, so no UTF-8 sequence is split.
    if (text.size() > 11)
        text.resize(11);
    // "MYBACKUPDISK" is cut to "MYBACKUPDIS" and becomes "MYBACKUP.DIS"; eight characters or fewer
    // get no dot.
    if (text.size() > 8)
        text.insert(text.begin() + 8, '.');
    return text;
}

} // namespace velkor
