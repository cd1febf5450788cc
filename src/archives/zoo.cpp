// The ZOO reader: the archive header and the chain of directory entries it points to.
#include "archives/archive_frame.h"
#include "archives/archive_readers.h"
#include "archives/little_endian.h"
#include "base/options.h"

namespace velkor {

namespace {

constexpr std::uint32_t ZooTag = 0xFDC4A7DCu;
constexpr std::size_t HeaderSize = 43;
constexpr std::size_t EntrySize = 56;

// A member for the entry e; null when none may be added.
FileRec* takeEntry(ArchiveReading& in, const unsigned char* e) {
    FileRec* member = in.newMember();
    if (!member)
        return nullptr;
    member->memberKind = ZooMember;
    ShortString<12> name = memberNameFromFixed(e + 38);
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] >= 'a' && name[i] <= 'z')
            name[i] = static_cast<char>(name[i] - 'a' + 'A');
    member->name = name;
    member->dateTime.value = dosDateTime(wordAt(e + 14), wordAt(e + 16));
    member->size = memberSize(longAt(e + 20));
    return member;
}

} // namespace

void readZooDirectory(ArchiveReading& in) {
    unsigned char h[HeaderSize];
    if (!in.readExact(h, sizeof h))
        return;
    if (longAt(h + 20) != ZooTag) {
        in.archiveReadError();
        return;
    }
    if (options.readArchiveDescriptions && wordAt(h + 39) > 0 &&
        !in.readComment(longAt(h + 35), wordAt(h + 39), in.archive()))
        return;
    std::int64_t position = longAt(h + 24);
    unsigned char e[EntrySize];
    in.seekArchive(position);
    if (!in.readExact(e, sizeof e))
        return;
    while (longAt(e) == ZooTag) {
        std::int64_t next = longAt(e + 6);
        // The entry that ends the directory is never listed.
        if (next == 0)
            break;
        if (e[30] == 0 && e[4] == 2) {
            FileRec* member = takeEntry(in, e);
            if (!member)
                return;
            if (options.readArchiveDescriptions && wordAt(e + 36) > 0 &&
                !in.readComment(longAt(e + 32), wordAt(e + 36), *member))
                return;
        }
        // Entries follow each other forwards: a chain that points back would never end.
        if (next <= position) {
            in.archiveReadError();
            return;
        }
        position = next;
        in.seekArchive(position);
        if (!in.readExact(e, sizeof e))
            return;
    }
}

} // namespace velkor
