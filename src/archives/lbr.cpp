// The LBR reader: the directory of 32-byte entries at the start of the library.
#include <algorithm>

#include "archives/archive_frame.h"
#include "archives/archive_readers.h"
#include "archives/little_endian.h"

namespace velkor {

namespace {

constexpr std::size_t EntrySize = 32;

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

// A CP/M day count (day 1 is 1 January 1978) as a DOS date word: days before 1980 give
// 1 January 1980, days after 2107 its last day; day 0 (no date) gives 0.
std::uint16_t dosDateOfDay(unsigned day) {
    constexpr unsigned firstDayOf1980 = 731;
    if (day == 0)
        return 0;
    // Days since 1 March of year 0, then the civil date of that day.
    long days = static_cast<long>(std::max(day, firstDayOf1980)) - 1 + 722390;
    const long era = days / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthFromMarch = (5 * dayOfYear + 2) / 153;
    const long dayOfMonth = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const long month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year > 2107)
        return static_cast<std::uint16_t>(127u << 9 | 12u << 5 | 31u);
    return static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | dayOfMonth);
}

// The smaller of the two day counts that is not 0, or 0 when both are.
unsigned earlierDay(unsigned created, unsigned changed) {
    if (created == 0 || changed == 0)
        return created | changed;
    return std::min(created, changed);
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
        // The directory keeps CP/M day counts; the time word is already in the DOS form.
        unsigned day = earlierDay(wordAt(e + 18), wordAt(e + 20));
        member->dateTime.value = dosDateTime(dosDateOfDay(day), wordAt(e + 22));
    }
    return true;
}

} // namespace

void readLbrDirectory(ArchiveReading& in) {
    unsigned char e[EntrySize];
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
