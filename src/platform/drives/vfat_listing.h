// What a vfat-mounted filesystem stores itself: the short names and the attributes of its
// entries, asked through the kernel's FAT ioctls.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace velkor {

// The three questions, as functions a test may replace; the real ones ask the kernel.
struct VfatQueries {
    // True when the open directory lies on a vfat (or msdos) filesystem.
    bool (*isVfat)(int dirFd);
    // Fills shortOf with the stored short name of every long name of the open directory
    // (host bytes both); false when the filesystem would not tell.
    bool (*readShortNames)(int dirFd, std::unordered_map<std::string, std::string>& shortOf);
    // The stored attribute byte of the entry name of the open directory; false when the
    // filesystem would not tell.
    bool (*readAttributes)(int dirFd, const char* name, std::uint8_t& attributes);
};

VfatQueries& vfatQueries();

// The real questions, to put back after a test.
VfatQueries realVfatQueries();

} // namespace velkor
