// Which files are read as archives, by which reader, and the members put in name order.
#include "archives/archive_contents.h"

#include <array>

#include "archives/archive_frame.h"
#include "archives/archive_readers.h"
#include "base/options.h"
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

const ArchiveKind* kindOf(std::string_view name) {
    for (const ArchiveKind& kind : archiveKinds)
        if (name.find(kind.extension) != std::string_view::npos && options.*kind.listOption)
            return &kind;
    return nullptr;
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

} // namespace

bool isListedArchive(std::string_view name) {
    return kindOf(name) != nullptr;
}

ArchiveStatus readArchiveMembers(FileRec& file, ByteSource& source) {
    const ArchiveKind* kind = kindOf(file.name.view());
    if (!kind)
        return ArchiveStatus::NotListed;
    ArchiveReading in(source, file);
    runReader(kind->reader, in);
    if (file.firstMember)
        sortMembers(file);
    return in.failed() ? ArchiveStatus::Damaged : ArchiveStatus::Read;
}

} // namespace velkor
