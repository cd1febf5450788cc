// Which files are read as archives, by which reader, and the members put in name order.
#include "archives/archive_contents.h"

#include <array>
#include <string_view>

#include "archives/archive_frame.h"
#include "archives/archive_readers.h"
#include "base/options.h"
#include "catalog/catalog.h"
#include "ui/frame.h"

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

void runReader(Reader reader) {
    switch (reader) {
    case Reader::Zip:
        return readZipDirectory();
    case Reader::Arc:
        return readArcDirectory(ArcMember);
    case Reader::Pak:
        return readArcDirectory(PakMember);
    case Reader::Zoo:
        return readZooDirectory();
    case Reader::Lzh:
        return readLzhDirectory();
    case Reader::Lbr:
        return readLbrDirectory();
    }
}

} // namespace

void readArchiveMembers(FileRec& file) {
    const ArchiveKind* kind = kindOf(file.name.view());
    if (!kind)
        return;
    archiveReading.archiveName = file.name;
    archiveReading.archiveSize = file.size;
    archiveReading.archive = &file;
    runReader(kind->reader);
    closeArchive();
    archiveReading.archive = nullptr;
    if (!file.firstMember)
        return;
    showAtMiddle(2, "Merging");
    sortMembers(file);
}

} // namespace velkor
