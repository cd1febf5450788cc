// The LZH reader: the member headers of levels 0 to 3, each followed by its data.
#include <algorithm>
#include <ctime>
#include <string>

#include "archives/archive_frame.h"
#include "archives/archive_readers.h"
#include "archives/little_endian.h"

namespace velkor {

namespace {

constexpr std::size_t FixedSize = 22;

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

// What the extended headers of one member header tell: its file name and its directory.
struct ExtendedNames {
    std::string fileName;
    std::string directory;
    bool hasFileName = false;
};

// Walks the extended headers whose first size field stands at sizeAt; each header ends with
// the size of the next, and the chain must stay before end. sizeWidth is the width of the
// size fields (2, or 4 for level 3). False when the reading has stopped.
bool readExtendedHeaders(ArchiveReading& in, std::int64_t sizeAt, std::int64_t end,
                         std::size_t sizeWidth, ExtendedNames& names) {
    unsigned char field[4] = {};
    in.seekArchive(sizeAt);
    if (!in.readExact(field, sizeWidth))
        return false;
    std::int64_t size = sizeWidth == 2 ? wordAt(field) : longAt(field);
    std::int64_t at = sizeAt + static_cast<std::int64_t>(sizeWidth);
    while (size != 0) {
        if (size < static_cast<std::int64_t>(1 + sizeWidth) || at + size > end) {
            in.archiveReadError();
            return false;
        }
        unsigned char head[13];
        std::size_t dataLength = static_cast<std::size_t>(size) - 1 - sizeWidth;
        std::size_t keep = std::min(dataLength, sizeof head - 1);
        in.seekArchive(at);
        if (!in.readExact(head, 1 + keep))
            return false;
        std::string data(reinterpret_cast<const char*>(head + 1), keep);
        if (head[0] == 0x01) {
            names.fileName = data;
            names.hasFileName = true;
        } else if (head[0] == 0x02) {
            names.directory = data;
        }
        in.seekArchive(at + size - static_cast<std::int64_t>(sizeWidth));
        if (!in.readExact(field, sizeWidth))
            return false;
        at += size;
        size = sizeWidth == 2 ? wordAt(field) : longAt(field);
    }
    return true;
}

// A directory entry has no file name: it is named by its directory, written as level 0
// writes it (SOURCES\), the separator FFh becoming a backslash.
std::string directoryName(std::string directory) {
    for (char& c : directory)
        if (static_cast<unsigned char>(c) == 0xFF)
            c = '\\';
    if (!directory.empty() && directory.back() != '\\')
        directory += '\\';
    return directory;
}

// Levels 2 and 3: the total header size at offset 0 (level 3: a long at offset 24), the
// name in the extended headers, the time a Unix time.
std::int64_t takeLevel2Header(ArchiveReading& in, FileRec& member, const unsigned char* h,
                              std::int64_t position, int level) {
    std::size_t sizeWidth = level == 2 ? 2 : 4;
    std::int64_t headerSize = wordAt(h);
    if (level == 3) {
        unsigned char total[4];
        in.seekArchive(position + 24);
        if (!in.readExact(total, sizeof total))
            return -1;
        headerSize = longAt(total);
    }
    std::int64_t firstSizeAt = level == 2 ? 24 : 28;
    if (headerSize < firstSizeAt + static_cast<std::int64_t>(sizeWidth)) {
        in.archiveReadError();
        return -1;
    }
    member.dateTime.value = packedLocalTime(longAt(h + 15));
    ExtendedNames names;
    if (!readExtendedHeaders(in, position + firstSizeAt, position + headerSize, sizeWidth, names))
        return -1;
    std::string name = names.fileName.empty() ? directoryName(names.directory) : names.fileName;
    member.name = memberNameFromCounted(name.data(), name.size());
    return position + headerSize + longAt(h + 7);
}

// Levels 0 and 1: the name in the fixed part, the time a DOS time.
std::int64_t takeLevel0Header(ArchiveReading& in, FileRec& member, const unsigned char* h,
                              std::int64_t position, int level) {
    std::size_t nameLength = h[21];
    unsigned char name[255];
    if (!in.readExact(name, nameLength))
        return -1;
    member.name = memberNameFromCounted(name, nameLength);
    member.dateTime.value = dosDateTime(wordAt(h + 17), wordAt(h + 15));
    std::int64_t compressed = longAt(h + 7);
    if (level != 1) {
        // Some writers put an extension (OS, Unix time, mode) after the check value and count
        // it in the size byte; a header never ends before its check value.
        std::int64_t headerSize =
            std::max<std::int64_t>(h[0] + 2, static_cast<std::int64_t>(FixedSize + nameLength + 2));
        return position + headerSize + compressed;
    }
    // Level 1 counts its extended headers in the compressed size.
    std::int64_t next = position + h[0] + 2 + compressed;
    if (nameLength == 0) {
        ExtendedNames names;
        if (!readExtendedHeaders(in, position + h[0], next, 2, names))
            return -1;
        std::string dir = directoryName(names.directory);
        member.name = memberNameFromCounted(dir.data(), dir.size());
    }
    return next;
}

// The member of the header h at position; returns where the next header starts, or -1 when
// the reading has stopped.
std::int64_t takeHeader(ArchiveReading& in, const unsigned char* h, std::int64_t position) {
    FileRec* member = in.newMember();
    if (!member)
        return -1;
    member->memberKind = LzhMember;
    member->size = memberSize(longAt(h + 11));
    int level = h[20];
    if (level == 2 || level == 3)
        return takeLevel2Header(in, *member, h, position, level);
    return takeLevel0Header(in, *member, h, position, level);
}

} // namespace

void readLzhDirectory(ArchiveReading& in) {
    std::int64_t position = 0;
    unsigned char h[FixedSize];
    if (!in.readExact(h, sizeof h))
        return;
    std::size_t got = sizeof h;
    for (;;) {
        // Bytes that did not arrive are those of the previous header: its "lh" and its
        // header size that is not 0. So the final byte 0 alone ends the archive. A level 2
        // header's size is a word: 256 bytes of header are no end.
        if ((got >= 4 && h[3] != 'l') || (got >= 5 && h[4] != 'h'))
            break;
        if (got >= 1 && h[0] == 0 && !(got == sizeof h && h[20] == 2 && wordAt(h) != 0))
            break;
        if (got < sizeof h) {
            in.archiveReadError();
            return;
        }
        std::int64_t next = takeHeader(in, h, position);
        if (next < 0)
            return;
        if (next <= position || next >= in.archiveEnd()) {
            in.archiveReadError();
            return;
        }
        position = next;
        in.seekArchive(position);
        got = in.readAvailable(h, sizeof h);
    }
}

} // namespace velkor
