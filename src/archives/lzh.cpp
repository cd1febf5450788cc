// The LZH reader: the member headers of levels 0 to 3, each followed by its data.
#include <algorithm>
#include <ctime>

#include "archives/archive_frame.h"
#include "archives/archive_readers.h"
#include "archives/little_endian.h"

namespace {

constexpr std::size_t fixedSize = 22;

// A Unix time as the local packed date and time, limited to what a packed date can hold.
std::uint32_t packedLocalTime(std::uint32_t unixTime) {
    std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm* local = std::localtime(&t);
    if (!local || local->tm_year < 80)
        return dosDateTime(1 << 5 | 1, 0);
    if (local->tm_year > 207)
        return dosDateTime(127 << 9 | 12 << 5 | 31, 23 << 11 | 59 << 5 | 29);
    std::uint16_t date = static_cast<std::uint16_t>((local->tm_year - 80) << 9 |
                                                    (local->tm_mon + 1) << 5 | local->tm_mday);
    std::uint16_t time = static_cast<std::uint16_t>(local->tm_hour << 11 | local->tm_min << 5 |
                                                    std::min(local->tm_sec, 59) / 2);
    return dosDateTime(date, time);
}

// The name from the file-name extended header of a level 2 or 3 header at position, whose
// total size is headerSize; sizeWidth is the width of the extended headers' size fields.
// False when the extended headers run outside the header.
bool extendedName(std::int64_t position, std::int64_t headerSize, std::size_t sizeWidth,
                  ShortString<12>& name) {
    std::int64_t end = position + headerSize;
    std::int64_t at = position + (sizeWidth == 2 ? 24 : 28);
    unsigned char field[4] = {};
    seekArchive(at);
    if (!readExact(field, sizeWidth))
        return false;
    std::int64_t size = sizeWidth == 2 ? wordAt(field) : longAt(field);
    at += static_cast<std::int64_t>(sizeWidth);
    while (size != 0) {
        if (size < static_cast<std::int64_t>(1 + sizeWidth) || at + size > end) {
            archiveReadError();
            return false;
        }
        unsigned char type = 0;
        seekArchive(at);
        if (!readExact(&type, 1))
            return false;
        std::size_t dataLength = static_cast<std::size_t>(size) - 1 - sizeWidth;
        if (type == 0x01) {
            unsigned char bytes[12];
            std::size_t keep = std::min(dataLength, sizeof bytes);
            if (!readExact(bytes, keep))
                return false;
            name = memberNameFromCounted(bytes, keep);
        }
        seekArchive(at + size - static_cast<std::int64_t>(sizeWidth));
        if (!readExact(field, sizeWidth))
            return false;
        at += size;
        size = sizeWidth == 2 ? wordAt(field) : longAt(field);
    }
    return true;
}

// The member of the header h at position; returns where the next header starts, or -1 when
// the reading has stopped.
std::int64_t takeHeader(const unsigned char* h, std::int64_t position) {
    FileRec* member = newMember();
    if (!member)
        return -1;
    member->memberKind = LzhMember;
    member->size = memberSize(longAt(h + 11));
    std::int64_t compressed = longAt(h + 7);
    int level = h[20];
    if (level == 2 || level == 3) {
        std::size_t sizeWidth = level == 2 ? 2 : 4;
        unsigned char total[4] = {};
        std::int64_t headerSize = wordAt(h);
        if (level == 3) {
            seekArchive(position + 24);
            if (!readExact(total, 4))
                return -1;
            headerSize = longAt(total);
        }
        member->dateTime.value = packedLocalTime(longAt(h + 15));
        if (headerSize < static_cast<std::int64_t>(fixedSize + 2 + 2 * sizeWidth)) {
            archiveReadError();
            return -1;
        }
        ShortString<12> name = padded<12>("");
        if (!extendedName(position, headerSize, sizeWidth, name))
            return -1;
        member->name = name;
        return position + headerSize + compressed;
    }
    std::size_t nameLength = h[21];
    unsigned char name[255];
    if (!readExact(name, nameLength))
        return -1;
    member->name = memberNameFromCounted(name, nameLength);
    member->dateTime.value = dosDateTime(wordAt(h + 17), wordAt(h + 15));
    // Level 1 counts its extended headers in the compressed size.
    if (level == 1)
        return position + h[0] + 2 + compressed;
    return position + static_cast<std::int64_t>(fixedSize + nameLength + 2) + compressed;
}

} // namespace

void readLzhDirectory() {
    openArchive();
    std::int64_t position = 0;
    unsigned char h[fixedSize];
    if (!readExact(h, sizeof h))
        return;
    std::size_t got = sizeof h;
    for (;;) {
        // Bytes that did not arrive are those of the previous header: its "lh" and its
        // header size that is not 0. So the final byte 0 alone ends the archive.
        if ((got >= 4 && h[3] != 'l') || (got >= 5 && h[4] != 'h'))
            break;
        if (got >= 1 && h[0] == 0)
            break;
        if (got < sizeof h) {
            archiveReadError();
            return;
        }
        std::int64_t next = takeHeader(h, position);
        if (next < 0)
            return;
        if (next <= position || next >= archiveReading.archiveSize) {
            archiveReadError();
            return;
        }
        position = next;
        seekArchive(position);
        got = readAvailable(h, sizeof h);
    }
    closeArchive();
}
