// Little-endian words and longs in the bytes of an archive.
#pragma once

#include <cstdint>

namespace velkor {

inline std::uint16_t wordAt(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t longAt(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::uint64_t quadAt(const unsigned char* p) {
    return static_cast<std::uint64_t>(longAt(p)) | static_cast<std::uint64_t>(longAt(p + 4)) << 32;
}

// A DOS date word and time word as one packed date and time.
inline std::uint32_t dosDateTime(std::uint16_t date, std::uint16_t time) {
    return static_cast<std::uint32_t>(date) << 16 | time;
}

} // namespace velkor
