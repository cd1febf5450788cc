// Disk identities: FAT volume serials and ISO 9660 creation dates and identifiers.
#include "platform/disk_identity.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace velkor {

namespace {

constexpr std::int64_t IsoSectorBytes = 2048;
constexpr int IsoFirstDescriptor = 16;
constexpr int IsoMostDescriptors = 32;

// The identity is ASCII text that goes into the catalogue and onto the screen as it is.
std::string printable(const unsigned char* p, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += p[i] >= 0x20 && p[i] < 0x7F ? static_cast<char>(p[i]) : '_';
    while (!s.empty() && (s.back() == ' ' || s.back() == '_'))
        s.pop_back();
    return s;
}

// The jump and the sector size of a FAT boot sector; old disks lack the 55 AA signature.
bool isFatBootSector(const unsigned char* b) {
    const unsigned bytesPerSector = b[11] | b[12] << 8;
    return (b[0] == 0xEB || b[0] == 0xE9) && (bytesPerSector == 512 || bytesPerSector == 1024 ||
                                              bytesPerSector == 2048 || bytesPerSector == 4096);
}

} // namespace

std::string fatIdentity(const unsigned char* b) {
    if (!isFatBootSector(b))
        return {};
    // FAT32 has no 16-bit FAT size, and its extended boot record stands further on.
    const bool fat32 = b[22] == 0 && b[23] == 0;
    const unsigned char* extended = b + (fat32 ? 0x40 : 0x24);
    if (extended[2] != 0x29 && extended[2] != 0x28)
        return {};
    const unsigned char* s = extended + 3;
    const unsigned high = s[2] | s[3] << 8;
    const unsigned low = s[0] | s[1] << 8;
    char text[16];
    std::snprintf(text, sizeof text, "FAT %04X-%04X", high, low);
    return text;
}

std::string isoIdentity(const unsigned char* d) {
    if (d[0] != 1 || std::memcmp(d + 1, "CD001", 5) != 0)
        return {};
    std::string date(reinterpret_cast<const char*>(d + 813), 16);
    for (char& c : date)
        if (c < '0' || c > '9')
            c = '0';
    std::string identity = "ISO " + date;
    std::string name = printable(d + 40, 32);
    if (!name.empty())
        identity += " " + name;
    return identity;
}

std::string fatIdentityOf(ByteSource& source) {
    unsigned char boot[512];
    return source.readAt(0, boot, sizeof boot) == sizeof boot ? fatIdentity(boot) : "";
}

std::string isoIdentityOf(ByteSource& source) {
    unsigned char d[IsoSectorBytes];
    for (int i = 0; i < IsoMostDescriptors; ++i) {
        if (source.readAt((IsoFirstDescriptor + i) * IsoSectorBytes, d, sizeof d) != sizeof d ||
            std::memcmp(d + 1, "CD001", 5) != 0 || d[0] == 255)
            return {};
        if (d[0] == 1)
            return isoIdentity(d);
    }
    return {};
}

std::string filesystemIdentity(ByteSource& source) {
    std::string fat = fatIdentityOf(source);
    return fat.empty() ? isoIdentityOf(source) : fat;
}

} // namespace velkor
