// The ARC and PAK reader: the chain of 29-byte member headers, and the comment records that
// PAK puts after the end mark.
#include "archives/archive_frame.h"
#include "archives/archive_readers.h"
#include "archives/little_endian.h"
#include "base/options.h"

namespace velkor {

namespace {

constexpr std::size_t HeaderSize = 29;
constexpr std::size_t ExtensionSize = 8;

// The comment records after the end mark; position is that of the end mark.
void readPakComments(ArchiveReading& in, std::int64_t position) {
    position += 2;
    for (bool first = true;; first = false) {
        unsigned char r[ExtensionSize];
        in.seekArchive(position);
        std::size_t got = in.readAvailable(r, sizeof r);
        if (got < 2) {
            if (!first)
                in.archiveReadError();
            return;
        }
        if (r[0] != 0xFE || r[1] == 0)
            return;
        if (got < sizeof r) {
            in.archiveReadError();
            return;
        }
        std::uint32_t length = longAt(r + 4);
        if (r[1] == 1) {
            unsigned entry = wordAt(r + 2);
            FileRec* target = entry == 0 ? &in.archive() : in.appendedMember(entry);
            if (!target) {
                in.archiveReadError();
                return;
            }
            if (!in.readComment(position + ExtensionSize, length & 0xFFFF, *target))
                return;
        }
        position += static_cast<std::int64_t>(ExtensionSize) + length;
    }
}

} // namespace

void readArcDirectory(ArchiveReading& in, MemberKind kind) {
    std::int64_t position = 0;
    unsigned char h[HeaderSize];
    if (!in.readExact(h, sizeof h))
        return;
    std::size_t got = sizeof h;
    for (;;) {
        // Bytes that did not arrive are those of the previous header, which had a marker and
        // a type that is not 0: a read that delivers nothing does not end the headers.
        if ((got >= 2 && h[1] == 0) || (got >= 1 && h[0] != 0x1A))
            break;
        if (got < sizeof h) {
            in.archiveReadError();
            return;
        }
        FileRec* member = in.newMember();
        if (!member)
            return;
        member->memberKind = kind;
        member->name = memberNameFromFixed(h + 2);
        member->dateTime.value = dosDateTime(wordAt(h + 19), wordAt(h + 21));
        member->size = memberSize(longAt(h + 25));
        position += static_cast<std::int64_t>(HeaderSize) + longAt(h + 15);
        if (position >= in.archiveEnd()) {
            in.archiveReadError();
            return;
        }
        in.seekArchive(position);
        got = in.readAvailable(h, sizeof h);
    }
    if (kind == PakMember && options.readArchiveDescriptions)
        readPakComments(in, position);
}

} // namespace velkor
