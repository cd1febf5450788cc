// Mount points, filesystem labels and identities read from /proc, /dev/disk and the devices.
#include "platform/drives/drive_mounts.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/disk_identity.h"
#include "platform/drives/drive_short_names.h"
#include "platform/files/byte_source.h"

namespace velkor {

namespace {

// Splits at blanks and tabs, as the kernel separates the fields.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    // The views point into line's own text, so they hold as long as that text does. A run of
    // blanks counts as one separator, and no field is ever empty.
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = line.find_first_of(" \t", start);
        if (end == std::string_view::npos)
            end = line.size();
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

// "major:minor" of mountinfo's third field.
bool parseDevice(std::string_view field, unsigned& majorNumber, unsigned& minorNumber) {
    std::size_t colon = field.find(':');
    // ":1" and "8:" are refused, as is a text without a colon, such as the "ext4" that
    // /proc/self/mounts has in this place.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == field.size())
        return false;
    auto number = [](std::string_view digits, unsigned& out) {
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        // from_chars stops at the first character that is no digit, so the end is checked too:
        // "8:1x" is not a device. A number too large for unsigned is an error.
        return error == std::errc() && end == digits.data() + digits.size();
    };
    return number(field.substr(0, colon), majorNumber) &&
           number(field.substr(colon + 1), minorNumber);
}

// A line of mountinfo: the type and the source follow the "-" after the optional fields.
bool parseMountInfoLine(const std::vector<std::string_view>& fields, MountRecord& m) {
    // Six fields come before the optional ones, whose number varies. In "29 1 8:2 / /mnt/usb rw
    // shared:1 - vfat /dev/sdb1 rw" the search passes "shared:1" and finds "-" at 7, so the type
    // is field 8 and the source field 9.
    std::size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-")
        ++dash;
    // This also covers a missing "-", which leaves dash at 6 or more, past the last field. Passing
    // it means at least nine fields, so fields[4] exists.
    if (dash + 2 >= fields.size())
        return false;
    m.mountPoint = unescapeMountText(fields[4]);
    m.type = unescapeMountText(fields[dash + 1]);
    m.source = unescapeMountText(fields[dash + 2]);
    m.hasDevice = true;
    return true;
}

std::vector<MountRecord> mountTable() {
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    // This table gives no device numbers, so its mounts are matched by source path alone. If
    // neither file opens, the text is empty and so is the table.
    if (!in)
        in.open("/proc/self/mounts", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parseMountTable(text);
}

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

// The mount that is seen at dir: the last one mounted exactly there.
const MountRecord* mountAt(const std::vector<MountRecord>& mounts, const std::string& dir) {
    // The table holds resolved paths, so a dir reached through a symbolic link would not match as
    // written.
    std::string real = realPath(dir);
    if (real.empty())
        return nullptr;
    const MountRecord* found = nullptr;
    // The search runs to the end because a later mount on the same directory hides the earlier
    // ones. The result points into mounts, which must outlive it.
    for (const MountRecord& m : mounts)
        if (m.mountPoint == real)
            found = &m;
    return found;
}

// The name, as it stands in folder (/dev/disk/by-label, /dev/disk/by-uuid), of the link to
// the mount's device; empty when there is none.
std::string deviceLinkName(const MountRecord& m, const std::string& folder) {
    // A source such as "tmpfs" gives an empty text, which the comparison below leaves out; two
    // paths that fail to resolve must not count as equal.
    std::string source = m.source.rfind("/dev/", 0) == 0 ? realPath(m.source) : "";
    DIR* d = opendir(folder.c_str());
    if (!d)
        return std::string();
    std::string name;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        std::string link = folder + "/" + e->d_name;
        struct stat st {};
        // stat follows the link, so st_rdev is the number of the device itself.
        if (stat(link.c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
            continue;
        // Either match is enough: some filesystems, btrfs among them, report a device number that
        // is not their block device's, and then the resolved source path decides.
        bool sameDevice = m.hasDevice && st.st_rdev == makedev(m.deviceMajor, m.deviceMinor);
        if (sameDevice || (!source.empty() && realPath(link) == source)) {
            name = e->d_name;
            break;
        }
    }
    // The name was copied before this, as d_name belongs to the open directory stream.
    closedir(d);
    return name;
}

// The first bytes of a mount's device (or of a file standing for it), read in place; none
// when it cannot be opened, as without the right to.
class DeviceBytes : public ByteSource {
  public:
    explicit DeviceBytes(const std::string& path) {
        // A source that is no path, such as "proc", would otherwise be looked up in the working
        // directory.
        if (path.rfind("/", 0) != 0)
            return;
        // O_NONBLOCK keeps the open from waiting, for instance on a FIFO; the type can be checked
        // only once the file is open.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st {};
        if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !(S_ISBLK(st.st_mode) || S_ISREG(st.st_mode)))) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~DeviceBytes() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    DeviceBytes(const DeviceBytes&) = delete;
    DeviceBytes& operator=(const DeviceBytes&) = delete;

    std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) override {
        if (fd_ < 0 || position < 0)
            return 0;
        // pread takes its position with the call, so reads share no file offset. A failed read and
        // the end both give 0, and a read may be short.
        ssize_t got = ::pread(fd_, buffer, n, static_cast<off_t>(position));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    // The real size is not looked up, since fstat gives no length for a block device; the end
    // shows as a read of 0 bytes.
    std::int64_t size() const override { return fd_ < 0 ? 0 : INT64_MAX; }

  private:
    int fd_ = -1;
};

} // namespace

std::vector<MountRecord> parseMountTable(std::string_view text) {
    std::vector<MountRecord> mounts;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::vector<std::string_view> fields = fieldsOf(text.substr(at, end - at));
        at = end + 1;
        MountRecord m;
        // The third field decides the format. A mountinfo line that then proves incomplete is
        // dropped, not tried as the other format.
        if (fields.size() >= 3 && parseDevice(fields[2], m.deviceMajor, m.deviceMinor)) {
            if (!parseMountInfoLine(fields, m))
                continue;
        } else if (fields.size() >= 3) {
            m.source = unescapeMountText(fields[0]);
            m.mountPoint = unescapeMountText(fields[1]);
            m.type = unescapeMountText(fields[2]);
        } else {
            continue;
        }
        mounts.push_back(std::move(m));
    }
    return mounts;
}

std::string unescapeMountText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Three characters must follow the backslash; a cut or unknown escape is copied as it
        // stands. "\x20" gives 2 * 16 + 0 = 32, a blank.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            hexValue(text[i + 2]) >= 0 && hexValue(text[i + 3]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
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
    for (const MountRecord& m : mountTable()) {
        const std::string& p = m.mountPoint;
        for (std::string_view prefix : {"/media/", "/mnt/", "/run/media/"})
            if (p.size() > prefix.size() && p.compare(0, prefix.size(), prefix) == 0) {
                points.push_back(p);
                break;
            }
    }
    return points;
}

std::string hostFilesystemLabel(const std::string& dir) {
    std::vector<MountRecord> mounts = mountTable();
    const MountRecord* found = mountAt(mounts, dir);
    // udev escapes the link's name, so a label with a blank stands there as "\x20" and is undone
    // here.
    return found ? unescapeMountText(deviceLinkName(*found, "/dev/disk/by-label")) : "";
}

std::string hostDiskIdentity(const std::string& dir) {
    std::vector<MountRecord> mounts = mountTable();
    const MountRecord* found = mountAt(mounts, dir);
    return found ? mountIdentity(*found, "/dev/disk/by-uuid") : "";
}

std::string mountIdentity(const MountRecord& m, const std::string& byUuidFolder) {
    const bool fat = m.type == "vfat" || m.type == "msdos";
    if (fat || m.type == "iso9660") {
        DeviceBytes device(m.source);
        std::string read = fat ? fatIdentityOf(device) : isoIdentityOf(device);
        if (!read.empty())
            return read;
    }
    // The device cannot be read (a user who may not): its UUID is named in a link, and a
    // FAT filesystem's UUID is its serial.
    std::string uuid = deviceLinkName(m, byUuidFolder);
    // Names with a blank or an escape are refused, and the length limit keeps the result to 61
    // characters with its "UUID ".
    if (uuid.empty() || uuid.size() > 56 || uuid.find_first_of(" \\") != std::string::npos)
        return {};
    if (!fat)
        return "UUID " + uuid;
    for (char& c : uuid)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "FAT " + uuid;
}

std::string listedVolumeLabel(std::string_view hostLabel) {
    std::string text;
    // Conversion comes first, so that the lengths below count characters, one byte apiece in
    // CP437, and not UTF-8 bytes.
    utf8ToCp437(hostLabel, text);
    for (char& c : text)
        c = upperCp437(c);
    // Cutting precedes the dot, so the result has at most 12 bytes: "Backup Disk 2024" becomes
    // "BACKUP DISK", then "BACKUP D.ISK". A label of 8 or fewer gets no dot.
    if (text.size() > 11)
        text.resize(11);
    if (text.size() > 8)
        text.insert(text.begin() + 8, '.');
    return text;
}

} // namespace velkor
