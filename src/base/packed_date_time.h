// The 32-bit DOS date and time word pair every date of the catalogue is kept in.
#pragma once

#include <cstdint>

namespace velkor {

struct PackedDateTime {
    std::uint32_t value = 0;
    friend bool operator==(PackedDateTime a, PackedDateTime b) { return a.value == b.value; }
};

// The fields as a person reads them: year in full, second as given (packing halves it).
struct DateTimeParts {
    int year = 1980;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

inline PackedDateTime packDateTime(const DateTimeParts& p) {
    std::uint32_t date = static_cast<std::uint32_t>((p.year - 1980) * 512 + p.month * 32 + p.day);
    std::uint32_t time = static_cast<std::uint32_t>(p.hour * 2048 + p.minute * 32 + p.second / 2);
    return PackedDateTime{(date << 16) + time};
}

inline DateTimeParts unpackDateTime(PackedDateTime d) {
    DateTimeParts p;
    p.year = static_cast<int>(d.value >> 25) + 1980;
    p.month = static_cast<int>((d.value >> 21) & 15);
    p.day = static_cast<int>((d.value >> 16) & 31);
    p.hour = static_cast<int>((d.value >> 11) & 31);
    p.minute = static_cast<int>((d.value >> 5) & 63);
    p.second = static_cast<int>(d.value & 31) * 2;
    return p;
}

} // namespace velkor
