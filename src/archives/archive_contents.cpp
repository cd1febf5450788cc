// Which files are read as archives, by which reader, and the members put in name order.
#include "archives/archive_contents.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "archives/archive_frame.h"
#include "archives/archive_readers.h"
#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog.h"

namespace velkor {

namespace {

enum class Reader { Zip, Arc, Pak, Zoo, Lzh, Lbr };

struct ArchiveKind {
    std::string_view extension;
    bool Options::*listOption;
    Reader reader;
};

// Tried in this order; the first whose extension occurs in the name and whose option is on.
constexpr std::array<ArchiveKind, 6> archiveKinds{{
    {".ZIP", &Options::listZipContents, Reader::Zip},
    {".ARC", &Options::listArcContents, Reader::Arc},
    {".PAK", &Options::listPakContents, Reader::Pak},
    {".ZOO", &Options::listZooContents, Reader::Zoo},
    {".LZH", &Options::listLzhContents, Reader::Lzh},
    {".LBR", &Options::listLbrContents, Reader::Lbr},
}};
static_assert(std::all_of(archiveKinds.begin(), archiveKinds.end(), [](const ArchiveKind& kind) {
    return kind.extension.size() >= 2 && kind.extension[0] == '.';
}));

// The kinds whose option is on, one bit each in table order.
unsigned listedKinds() {
    unsigned listed = 0;
    for (std::size_t k = 0; k < archiveKinds.size(); ++k)
        if (options.*archiveKinds[k].listOption)
            listed |= 1u << k;
    return listed;
}

// The kinds whose extension has the byte after its dot, one bit each in table order.
constexpr std::array<std::uint8_t, 256> kindsAfterDot = [] {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t k = 0; k < archiveKinds.size(); ++k)
        table[static_cast<unsigned char>(archiveKinds[k].extension[1])] |=
            static_cast<std::uint8_t>(1u << k);
    return table;
}();

// The kinds whose extension occurs anywhere in the name, one bit each in table order. Every
// extension starts with its dot, so only the places of the name's dots are compared, and
// there only the extensions that go on with the byte after it.
unsigned kindsIn(std::string_view name) {
    unsigned found = 0;
    for (std::size_t dot = name.find('.'); dot != std::string_view::npos && dot + 1 < name.size();
         dot = name.find('.', dot + 1)) {
        for (unsigned maybe = kindsAfterDot[static_cast<unsigned char>(name[dot + 1])]; maybe;
             maybe &= maybe - 1) {
            const auto k = static_cast<std::size_t>(std::countr_zero(maybe));
            if (name.substr(dot).starts_with(archiveKinds[k].extension))
                found |= 1u << k;
        }
    }
    return found;
}

// Asked for every file a walk lists: the options first, the name only when one is on.
const ArchiveKind* kindOf(std::string_view name) {
    const unsigned listed = listedKinds();
    const unsigned found = listed ? listed & kindsIn(name) : 0;
    return found ? &archiveKinds[static_cast<std::size_t>(std::countr_zero(found))] : nullptr;
}

void runReader(Reader reader, ArchiveReading& in) {
    switch (reader) {
    case Reader::Zip:
        return readZipDirectory(in);
    case Reader::Arc:
        return readArcDirectory(in, ArcMember);
    case Reader::Pak:
        return readArcDirectory(in, PakMember);
    case Reader::Zoo:
        return readZooDirectory(in);
    case Reader::Lzh:
        return readLzhDirectory(in);
    case Reader::Lbr:
        return readLbrDirectory(in);
    }
}

// The kind of today's archives the host name shows when their listing is on, else none.
MemberKind otherKindOf(std::string_view name, std::string_view hostName) {
    if (!options.listOtherArchiveContents)
        return NotMember;
    return otherArchiveKind(hostName.empty() ? trimmedRight(name) : hostName);
}

ArchiveStatus readOther(ArchiveReading& in, MemberKind kind, const StopCheck& stopAsked) {
    switch (readOtherArchive(in, kind, stopAsked)) {
    case OtherArchiveEnd::Read:
        return ArchiveStatus::Read;
    case OtherArchiveEnd::Damaged:
        return ArchiveStatus::Damaged;
    case OtherArchiveEnd::Stopped:
        break;
    }
    return ArchiveStatus::Stopped;
}

} // namespace

bool isListedArchive(std::string_view name, std::string_view hostName) {
    return kindOf(name) != nullptr || otherKindOf(name, hostName) != NotMember;
}

ArchiveStatus readArchiveMembers(FileRec& file, ByteSource& source, std::string_view hostName,
                                 const StopCheck& stopAsked) {
    ArchiveStatus status = ArchiveStatus::NotListed;
    if (const ArchiveKind* kind = kindOf(file.name.view())) {
        ArchiveReading in(source, file);
        runReader(kind->reader, in);
        status = in.failed() ? ArchiveStatus::Damaged : ArchiveStatus::Read;
    } else if (MemberKind other = otherKindOf(file.name.view(), hostName); other != NotMember) {
        ArchiveReading in(source, file, MaxOtherArchiveMembers);
        status = readOther(in, other, stopAsked);
    }
    if (file.firstMember)
        sortMembers(file);
    return status;
}

} // namespace velkor
