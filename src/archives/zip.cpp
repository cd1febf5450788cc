// The ZIP reader: steps over the local headers, takes the members from the central
// directory and the archive comment from the end record.
#include <algorithm>
#include <vector>

#include "archives/archive_frame.h"
#include "archives/archive_readers.h"
#include "archives/little_endian.h"
#include "base/options.h"

namespace velkor {

namespace {

constexpr std::size_t CentralHeaderSize = 46;
constexpr std::size_t EndRecordSize = 22;
// The end record and the longest comment it can carry.
constexpr std::int64_t EndRecordSearch = 65557;
constexpr std::uint32_t SizeInZip64 = 0xFFFFFFFFu;

enum class Step { Next, Done, Stop };

bool isRecord(const unsigned char* r, unsigned char a, unsigned char b) {
    return r[0] == 'P' && r[1] == 'K' && r[2] == a && r[3] == b;
}

// The uncompressed size from the ZIP64 extra field, which stands at the read position and
// is extraLength bytes long; fallback when it holds none.
std::uint64_t zip64Size(ArchiveReading& in, std::size_t extraLength, std::uint64_t fallback) {
    while (extraLength >= 4) {
        unsigned char head[4];
        if (in.readAvailable(head, 4) < 4)
            return fallback;
        extraLength -= 4;
        std::size_t length = std::min<std::size_t>(wordAt(head + 2), extraLength);
        if (wordAt(head) == 1 && length >= 8) {
            unsigned char size[8];
            return in.readAvailable(size, 8) == 8 ? quadAt(size) : fallback;
        }
        in.seekArchive(in.archivePosition() + static_cast<std::int64_t>(length));
        extraLength -= length;
    }
    return fallback;
}

// One member from the central directory header r at position (its 46 bytes just read).
bool takeCentralHeader(ArchiveReading& in, const unsigned char* r, std::int64_t position) {
    std::size_t nameLength = wordAt(r + 28);
    std::size_t extraLength = wordAt(r + 30);
    std::size_t commentLength = wordAt(r + 32);
    FileRec* member = in.newMember();
    if (!member)
        return false;
    member->memberKind = ZipMember;
    unsigned char name[12];
    if (!in.readExactKeeping(name, sizeof name, nameLength))
        return false;
    member->name = memberNameFromCounted(name, std::min(nameLength, sizeof name));
    member->dateTime.value = dosDateTime(wordAt(r + 14), wordAt(r + 12));
    std::uint64_t size = longAt(r + 24);
    if (size == SizeInZip64)
        size = zip64Size(in, extraLength, size);
    member->size = memberSize(size);
    if (options.readArchiveDescriptions && commentLength > 0) {
        std::int64_t end = position + static_cast<std::int64_t>(CentralHeaderSize + nameLength +
                                                                extraLength + commentLength);
        if (!in.readComment(end - static_cast<std::int64_t>(commentLength), commentLength, *member))
            return false;
    }
    return true;
}

// The end record r at position, of which got bytes arrived.
void takeEndRecord(ArchiveReading& in, const unsigned char* r, std::size_t got,
                   std::int64_t position) {
    if (got < EndRecordSize) {
        in.archiveReadError();
        return;
    }
    std::size_t commentLength = wordAt(r + 20);
    if (options.readArchiveDescriptions && commentLength > 0 &&
        !in.readComment(position + static_cast<std::int64_t>(EndRecordSize), commentLength,
                        in.archive()))
        return;
}

// Searches the last bytes of the archive backwards for the end record; -1 when none.
std::int64_t findEndRecord(ArchiveReading& in) {
    std::int64_t size = in.archiveFileSize();
    for (std::int64_t span : {std::int64_t{4096}, EndRecordSearch}) {
        std::int64_t start = std::max<std::int64_t>(0, size - span);
        std::vector<unsigned char> tail(static_cast<std::size_t>(size - start));
        in.seekArchive(start);
        std::size_t got = in.readAvailable(tail.data(), tail.size());
        for (std::int64_t at = static_cast<std::int64_t>(got) - EndRecordSize; at >= 0; --at) {
            const unsigned char* r = tail.data() + at;
            if (isRecord(r, 5, 6) &&
                at + static_cast<std::int64_t>(EndRecordSize) + wordAt(r + 20) <=
                    static_cast<std::int64_t>(got))
                return start + at;
        }
        if (start == 0)
            break;
    }
    return -1;
}

// Where the ZIP64 end record (found through its locator just before the end record at
// endPosition) says the central directory starts; -1 when there is none.
std::int64_t zip64DirectoryStart(ArchiveReading& in, std::int64_t endPosition) {
    unsigned char locator[20];
    if (endPosition < static_cast<std::int64_t>(sizeof locator))
        return -1;
    in.seekArchive(endPosition - static_cast<std::int64_t>(sizeof locator));
    if (in.readAvailable(locator, sizeof locator) < sizeof locator || !isRecord(locator, 6, 7))
        return -1;
    std::uint64_t at = quadAt(locator + 8);
    if (at >= static_cast<std::uint64_t>(endPosition))
        return -1;
    unsigned char end64[56];
    in.seekArchive(static_cast<std::int64_t>(at));
    if (in.readAvailable(end64, sizeof end64) < sizeof end64 || !isRecord(end64, 6, 6) ||
        quadAt(end64 + 48) >= static_cast<std::uint64_t>(endPosition))
        return -1;
    return static_cast<std::int64_t>(quadAt(end64 + 48));
}

// True when a central directory can start at position: a central header there, or the end
// itself for an archive without members.
bool directoryStartsAt(ArchiveReading& in, std::int64_t position, std::int64_t endPosition) {
    if (position < 0 || position > endPosition)
        return false;
    if (position == endPosition)
        return true;
    unsigned char r[4];
    in.seekArchive(position);
    return in.readAvailable(r, sizeof r) == sizeof r && isRecord(r, 1, 2);
}

// Where the central directory starts, for the end record at endPosition: where it says (or
// its ZIP64 end record says), else right before the end record by the directory's size
// (as when its offset is only a ZIP64 marker, or a program was put in front of the
// archive); -1 when none of these holds a central header.
std::int64_t centralDirectoryStart(ArchiveReading& in, std::int64_t endPosition) {
    unsigned char end[EndRecordSize];
    in.seekArchive(endPosition);
    if (in.readAvailable(end, sizeof end) < sizeof end)
        return -1;
    std::int64_t candidates[] = {
        longAt(end + 16) == SizeInZip64 ? zip64DirectoryStart(in, endPosition) : -1,
        longAt(end + 16),
        endPosition - static_cast<std::int64_t>(longAt(end + 12)),
    };
    for (std::int64_t start : candidates)
        if (directoryStartsAt(in, start, endPosition))
            return start;
    return -1;
}

// Members from the central directory found through the end record: for archives whose
// local headers do not tell how long their data is.
void readFromCentralDirectory(ArchiveReading& in) {
    std::int64_t endPosition = findEndRecord(in);
    std::int64_t position = endPosition < 0 ? -1 : centralDirectoryStart(in, endPosition);
    if (position < 0) {
        in.archiveReadError();
        return;
    }
    unsigned char r[CentralHeaderSize];
    for (;;) {
        in.seekArchive(position);
        std::size_t got = in.readAvailable(r, sizeof r);
        if (got >= 4 && (isRecord(r, 5, 6) || isRecord(r, 6, 6)))
            break;
        if (got < sizeof r || !isRecord(r, 1, 2)) {
            in.archiveReadError();
            return;
        }
        if (!takeCentralHeader(in, r, position))
            return;
        position += static_cast<std::int64_t>(CentralHeaderSize + wordAt(r + 28) + wordAt(r + 30) +
                                              wordAt(r + 32));
    }
    in.seekArchive(endPosition);
    std::size_t got = in.readAvailable(r, EndRecordSize);
    takeEndRecord(in, r, got, endPosition);
}

// A local header whose sizes are in a data descriptor after the data, or in ZIP64 fields.
bool sizesElsewhere(const unsigned char* r) {
    return (wordAt(r + 6) & 8) != 0 || longAt(r + 18) == SizeInZip64 ||
           longAt(r + 22) == SizeInZip64;
}

} // namespace

void readZipDirectory(ArchiveReading& in) {
    std::int64_t position = 0;
    unsigned char r[CentralHeaderSize];
    for (;;) {
        std::size_t got = in.readAvailable(r, sizeof r);
        bool endRecord = got >= 4 && isRecord(r, 5, 6);
        if (got < 2 || r[0] != 'P' || r[1] != 'K' || (got < sizeof r && !endRecord)) {
            in.archiveReadError();
            return;
        }
        if (endRecord) {
            takeEndRecord(in, r, got, position);
            return;
        }
        if (isRecord(r, 3, 4)) {
            if (sizesElsewhere(r)) {
                readFromCentralDirectory(in);
                return;
            }
            position +=
                30 + static_cast<std::int64_t>(longAt(r + 18)) + wordAt(r + 26) + wordAt(r + 28);
        } else if (isRecord(r, 1, 2)) {
            if (!takeCentralHeader(in, r, position))
                return;
            position += static_cast<std::int64_t>(CentralHeaderSize + wordAt(r + 28) +
                                                  wordAt(r + 30) + wordAt(r + 32));
        } else {
            // A signature, a spanning marker or anything else: the walk cannot go on.
            in.archiveReadError();
            return;
        }
        in.seekArchive(position);
    }
}

} // namespace velkor
