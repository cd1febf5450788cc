// The LBR reader: the directory of 32-byte entries at the start of the library.
#include "archives/archive_frame.h"
#include "archives/archive_readers.h"
#include "archives/little_endian.h"

namespace velkor {

namespace {

constexpr std::size_t entrySize = 32;

int digitPair(const unsigned char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The date and time written as MM?DD?YYHH:MM:SS in bytes 16 to 31. Each field is kept
// within its place in the packed value, whatever the characters were.
std::uint32_t textDateTime(const unsigned char* e) {
    int year = 1900 + digitPair(e + 22);
    unsigned yearOffset = year < 1980 ? 0u : static_cast<unsigned>(year - 1980) & 127u;
    unsigned date = yearOffset << 9 | (static_cast<unsigned>(digitPair(e + 16)) & 15u) << 5 |
                    (static_cast<unsigned>(digitPair(e + 19)) & 31u);
    unsigned time = (static_cast<unsigned>(digitPair(e + 24)) & 31u) << 11 |
                    (static_cast<unsigned>(digitPair(e + 27)) & 63u) << 5 |
                    (static_cast<unsigned>(digitPair(e + 30) / 2) & 31u);
    return dosDateTime(static_cast<std::uint16_t>(date), static_cast<std::uint16_t>(time));
}

ShortString<12> entryName(const unsigned char* e) {
    std::size_t baseLength = 0;
    while (baseLength < 8 && e[1 + baseLength] != ' ')
        ++baseLength;
    std::string name(reinterpret_cast<const char*>(e + 1), baseLength);
    name += '.';
    name.append(reinterpret_cast<const char*>(e + 9), 3);
    return padded<12>(name);
}

// A member for the entry e; false when none may be added.
bool takeEntry(ArchiveReading& in, const unsigned char* e) {
    FileRec* member = in.newMember();
    if (!member)
        return false;
    member->memberKind = LbrMember;
    member->name = entryName(e);
    member->size = static_cast<std::int32_t>(wordAt(e + 14)) * 128;
    if (e[26] == ':' && e[29] == ':') {
        member->dateTime.value = textDateTime(e);
    } else {
        std::uint16_t created = wordAt(e + 18);
        std::uint16_t changed = wordAt(e + 20);
        member->dateTime.value = dosDateTime(created < changed ? created : changed, wordAt(e + 22));
    }
    return true;
}

} // namespace

void readLbrDirectory(ArchiveReading& in) {
    unsigned char e[entrySize];
    if (!in.readExact(e, sizeof e))
        return;
    int count = static_cast<std::int16_t>(wordAt(e + 14) * 4 - 1);
    for (int i = 0; i < count; ++i) {
        if (!in.readExact(e, sizeof e))
            return;
        if (e[0] == 0 && !takeEntry(in, e))
            return;
    }
}

} // namespace velkor
