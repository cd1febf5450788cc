// Reading the tagged records of a catalogue file back into the catalogue.
#include <functional>
#include <string_view>
#include <type_traits>

#include "catalog/catalog.h"
#include "catalog/catalog_file_fields.h"
#include "catalog/catalog_file_records.h"
#include "catalog/catalog_file_start.h"
#include "catalog/catalog_file_stream.h"
#include "catalog/extension_records.h"
#include "catalog/record_operations.h"
#include "catalog/record_pool.h"

namespace velkor {

namespace {

// Where the records read so far have got to. A record only ever attaches below the
// latest volume, subdirectory and file, so one that has nothing to attach to is skipped.
struct ReadPosition {
    const CatalogFileProgress* progress = nullptr; // where volumes and paths are reported
    VolumeRec* volume = nullptr;
    SubdirRec* subdir = nullptr; // latest subdirectory of the volume
    FileRec* file = nullptr;     // latest file of the subdirectory
    FileRec* member = nullptr;   // latest member of the file
    MemberKind kind = NotMember; // the kind byte read with the file's first member
    // The chains of the latest "V", "S", "F" or "A" record, for its "D" and "T"; none after
    // a skipped record, whose own "D" and "T" are skipped with it.
    DescLine** description = nullptr;
    // Where the next keyword of that record goes: the end of its chain, so that a record
    // with many "T" records is still read in linear time.
    KeywordRec** keywords = nullptr;
    // What the extension records after them belong to; nothing after a skipped record.
    ExtensionOwner owner = {};

    template <typename Rec> void describes(Rec& rec) {
        description = &rec.description;
        keywords = &rec.keywords;
        owner = ExtensionOwner{};
        if constexpr (std::is_same_v<Rec, VolumeRec>)
            owner.volume = &rec;
        else if constexpr (std::is_same_v<Rec, SubdirRec>)
            owner.subdir = &rec;
        else
            owner.entry = &rec;
    }
    void describesNothing() {
        description = nullptr;
        keywords = nullptr;
        owner = ExtensionOwner{};
    }
};

// Every volume keeps at least one subdirectory, even when its file named none.
void finishVolume(ReadPosition& at) {
    if (!at.volume || at.volume->firstSubdir)
        return;
    createSubdir(at.volume->firstSubdir, "\\");
    catalog.currentSubdir->state = Unchanged;
}

// The text cut into pieces of `width`, each padded with blanks to `width`, and each handed
// to `add` in order; an empty text gives one blank piece.
template <std::size_t Width, typename Add> void cutIntoPieces(std::string_view text, Add add) {
    do {
        add(padded<Width>(text.substr(0, Width)));
        text.remove_prefix(text.size() < Width ? text.size() : Width);
    } while (!text.empty());
}

// A volume record's fields into a new volume that is in no table yet; null when the file
// ended inside the record.
VolumeRec* readVolumeFields(CatalogInput& in) {
    VolumeRec* volume = newVolumeRec();
    if (getVolumeFields(in, *volume))
        return volume;
    releaseRecord(volume);
    return nullptr;
}

// Appends the volume to the VolumeTable as the one later records attach to. Its own
// description and keywords, if any were read with it, stay where they are.
void attachVolume(ReadPosition& at, VolumeRec* volume) {
    finishVolume(at);
    catalog.volumeTable.append(volume);
    catalog.currentVolume = volume;
    if (at.progress->volume)
        at.progress->volume(volume->name.view());
    at.volume = volume;
    at.subdir = nullptr;
    at.file = nullptr;
    at.member = nullptr;
}

bool readVolume(CatalogInput& in, ReadPosition& at) {
    VolumeRec* volume = readVolumeFields(in);
    if (!volume)
        return false;
    attachVolume(at, volume);
    at.describes(*volume);
    return true;
}

bool readSubdir(CatalogInput& in, ReadPosition& at) {
    ShortString<255> path;
    if (!in.getText(path))
        return false;
    if (!at.volume) {
        at.describesNothing();
        return true;
    }
    ShortString<67> kept(path.view());
    if (at.progress->subdir)
        at.progress->subdir(kept.view());
    SubdirRec*& link = at.subdir ? at.subdir->next : at.volume->firstSubdir;
    createSubdir(link, kept.view());
    SubdirRec* subdir = catalog.currentSubdir;
    link = subdir; // an emptied path is linked too, so that none of its files drop out
    subdir->state = Unchanged;
    at.subdir = subdir;
    at.file = nullptr;
    at.member = nullptr;
    at.describes(*subdir);
    return true;
}

bool readFile(CatalogInput& in, ReadPosition& at) {
    if (!at.subdir) {
        at.describesNothing();
        return getEntryFields(in, nullptr);
    }
    FileRec* file = newFileRec();
    if (!getEntryFields(in, file)) {
        releaseRecord(file);
        return false;
    }
    (at.file ? at.file->next : at.subdir->firstFile) = file;
    catalog.currentFile = file;
    at.file = file;
    at.member = nullptr;
    at.describes(*file);
    return true;
}

bool readMember(CatalogInput& in, ReadPosition& at) {
    // Without a file to belong to, the record is read as a first member, kind byte and all.
    bool first = !at.member;
    std::uint8_t kindByte = 0;
    if (first && !in.getByte(kindByte))
        return false;
    if (!at.file) {
        at.describesNothing();
        return getEntryFields(in, nullptr);
    }
    FileRec* member = newFileRec();
    if (!getEntryFields(in, member)) {
        releaseRecord(member);
        return false;
    }
    if (first)
        at.kind = memberKindFrom(kindByte);
    member->memberKind = at.kind;
    (first ? at.file->firstMember : at.member->next) = member;
    catalog.currentMember = member;
    at.member = member;
    at.describes(*member);
    return true;
}

bool readDescription(CatalogInput& in, ReadPosition& at) {
    ShortString<255> text;
    if (!in.getText(text))
        return false;
    if (!at.description)
        return true;
    freeDescription(*at.description); // a repeated record replaces the first
    *at.description = nullptr;
    DescLine** link = at.description;
    cutIntoPieces<40>(text.view(), [&](const ShortString<40>& piece) {
        DescLine* line = newDescLine();
        line->text = piece;
        *link = line;
        link = &line->next;
    });
    return true;
}

bool readKeywords(CatalogInput& in, ReadPosition& at) {
    ShortString<255> text;
    if (!in.getText(text))
        return false;
    if (!at.keywords)
        return true;
    // A further record continues the chain: that is how more than 25 keywords are kept.
    KeywordRec** link = at.keywords;
    cutIntoPieces<10>(text.view(), [&](const ShortString<10>& piece) {
        KeywordRec* keyword = newKeywordRec();
        keyword->text = piece;
        *link = keyword;
        link = &keyword->next;
    });
    at.keywords = link;
    return true;
}

// One record after its tag; false when the file ended inside it.
bool readRecord(CatalogInput& in, ReadPosition& at, std::uint8_t tag) {
    switch (tag) {
    case 'V':
        return readVolume(in, at);
    case 'S':
        return readSubdir(in, at);
    case 'F':
        return readFile(in, at);
    case 'A':
        return readMember(in, at);
    case 'D':
        return readDescription(in, at);
    case 'T':
        return readKeywords(in, at);
    case ExtensionTag:
        return readExtension(in, at.owner) != ExtensionRead::CutShort;
    default:
        return true; // not a tag: the next byte is read as one
    }
}

// The stream over fd from its start. 64 KB: kept off the stack.
CatalogInput& inputFrom(int fd) {
    static CatalogInput in;
    in.restart(fd);
    return in;
}

// The records after the first volume's group, to the end of the file. False when the file
// ended (or a read failed) inside a record.
bool readRemainingRecords(CatalogInput& in, ReadPosition& at) {
    std::uint8_t tag;
    bool whole = true;
    while (in.getByte(tag) && (whole = readRecord(in, at, tag))) {
    }
    finishVolume(at);
    return whole;
}

void freeUnattachedVolume(VolumeRec* volume) {
    freeDescription(volume->description);
    freeKeywords(volume->keywords);
    releaseRecord(volume);
}

} // namespace

bool readCatalogRecords(int fd, const CatalogFileProgress& progress) {
    CatalogInput& in = inputFrom(fd);
    ReadPosition at{&progress};
    readRemainingRecords(in, at);
    return !in.readFailed;
}

CatalogFileRead readCatalogFile(int fd, const CatalogFileProgress& progress,
                                const std::function<void()>& replace) {
    CatalogInput& in = inputFrom(fd);
    ReadPosition at{&progress};
    // The first volume, with its own description, keywords and extensions, is held outside the
    // catalogue until the file shows that it is a catalogue file. Only then does the old
    // catalogue go, so that the two are never held at once.
    VolumeRec* first = nullptr;
    CatalogStart start = readCatalogStart(
        in, {.volume =
                 [&] {
                     first = readVolumeFields(in);
                     if (first)
                         at.describes(*first);
                     return first != nullptr;
                 },
             .ownRecord = [&](std::uint8_t tag) { return readRecord(in, at, tag); },
             .extension = [&] { return readExtension(in, at.owner); }});
    switch (start) {
    case CatalogStart::Empty:
        replace(); // an empty file is an empty catalogue
        return CatalogFileRead::Empty;
    case CatalogStart::ReadError:
    case CatalogStart::NotCatalog:
        if (first)
            freeUnattachedVolume(first);
        return start == CatalogStart::ReadError ? CatalogFileRead::Unreadable
                                                : CatalogFileRead::NotCatalog;
    case CatalogStart::CutShort:
    case CatalogStart::Catalog:
        break;
    }
    replace();
    if (first)
        attachVolume(at, first); // none when the file ended inside its record
    bool whole = start == CatalogStart::Catalog && readRemainingRecords(in, at);
    finishVolume(at);
    if (in.readFailed)
        return CatalogFileRead::ReadInPart;
    return whole ? CatalogFileRead::Read : CatalogFileRead::Truncated;
}

void removeEveryVolume() {
    for (int index = catalog.volumeTable.count(); index >= 1; --index)
        deleteVolume(index);
    // The scratch tables listed records that are gone now.
    catalog.subdirTable.clear();
    catalog.fileTable.clear();
    catalog.memberTable.clear();
}

} // namespace velkor
