// Writing the whole catalogue as the tagged records of the catalogue file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "catalog/catalog_file_stream.h"
#include "catalog/extension_records.h"

namespace velkor {

namespace {

// The lines joined, each but the last filled to 40 so that cutting the text into pieces
// of 40 again gives back the same lines; at most 255 characters. The last line goes without
// its trailing blanks (but keeps one if it is nothing else): a reader pads it again, and
// writing the padding back made every save of a read catalogue larger.
void putDescription(CatalogOutput& out, const DescLine* line) {
    if (!line)
        return;
    char joined[255 + 40];
    std::size_t n = 0;
    for (; line && n < 255; line = line->next) {
        std::size_t size = line->text.size();
        std::size_t last =
            std::max<std::size_t>(trimmedRight(line->text.view()).size(), size > 0 ? 1 : 0);
        std::size_t width = line->next ? 40 : last;
        std::memcpy(joined + n, line->text.data(), std::min(size, width));
        if (width > size)
            std::memset(joined + n + size, ' ', width - size);
        n += width;
    }
    out.putByte('D');
    out.putText(std::string_view(joined, n < 255 ? n : 255));
}

// Whole keywords of 10 characters, at most 25 to a record. A longer chain, which nothing
// makes today, goes on in a further record rather than losing keywords.
void putKeywords(CatalogOutput& out, const KeywordRec* keyword) {
    while (keyword) {
        char joined[KeywordsPerRecord * 10];
        std::size_t n = 0;
        for (int count = 0; keyword && count < KeywordsPerRecord; keyword = keyword->next) {
            std::memcpy(joined + n, keyword->text.data(), keyword->text.size());
            std::memset(joined + n + keyword->text.size(), ' ', 10 - keyword->text.size());
            n += 10;
            ++count;
        }
        out.putByte('T');
        out.putText(std::string_view(joined, n));
    }
}

void putChains(CatalogOutput& out, const DescLine* description, const KeywordRec* keywords) {
    putDescription(out, description);
    putKeywords(out, keywords);
}

// The tag, the member kind byte when withKind, the name without its padding, the date and
// the size, put in the buffer at once: a million files are written this way.
void putEntry(CatalogOutput& out, std::uint8_t tag, bool withKind, const FileRec& entry) {
    const std::string_view name = trimmedRight(entry.name.view());
    constexpr std::size_t width = decltype(entry.name)::capacity;
    unsigned char* p = out.room(2 + 1 + width + 8);
    unsigned char* start = p;
    *p++ = tag;
    if (withKind)
        *p++ = entry.memberKind;
    *p++ = static_cast<unsigned char>(name.size());
    std::memcpy(p, name.data(), width); // all of the name's room: one fixed-size copy
    p += name.size();
    for (std::uint32_t v : {entry.dateTime.value, static_cast<std::uint32_t>(entry.size)}) {
        *p++ = static_cast<unsigned char>(v);
        *p++ = static_cast<unsigned char>(v >> 8);
        *p++ = static_cast<unsigned char>(v >> 16);
        *p++ = static_cast<unsigned char>(v >> 24);
    }
    out.used += static_cast<std::size_t>(p - start);
    if (entry.description || entry.keywords)
        putChains(out, entry.description, entry.keywords);
    putEntryExtensions(out, entry);
}

void putFile(CatalogOutput& out, const FileRec& file, EntryTotals& totals) {
    putEntry(out, 'F', false, file);
    for (const FileRec* member = file.firstMember; member; member = member->next) {
        putEntry(out, 'A', member == file.firstMember, *member);
        ++totals.members;
    }
}

void putSubdir(CatalogOutput& out, const SubdirRec& subdir, const CatalogFileProgress& progress,
               EntryTotals& totals) {
    std::string path = fullPath(subdir);
    if (progress.subdir)
        progress.subdir(path);
    out.putByte('S');
    out.putText(path);
    putChains(out, subdir.description, subdir.keywords);
    putSubdirExtensions(out, subdir);
    for (const FileRec* file = subdir.firstFile; file; file = file->next) {
        putFile(out, *file, totals);
        ++totals.files;
    }
}

// A directory's file records were made together as it was read, so they lie near each other,
// though not in their chain's order; its subdirectory comes in the catalogue's order, not the
// order the directories were read in. Asked for while the subdirectory before is written, they
// are in the cache by their turn, instead of one wait on memory for each record.
void prefetchFiles(const SubdirRec* subdir) {
    if (!subdir || !subdir->firstFile)
        return;
    constexpr std::uintptr_t line = 64;
    const auto at = reinterpret_cast<std::uintptr_t>(subdir->firstFile);
    for (std::uintptr_t p = at - 8 * line; p != at + 16 * line; p += line)
        __builtin_prefetch(reinterpret_cast<const void*>(p));
}

void putVolume(CatalogOutput& out, const VolumeRec& volume, const CatalogFileProgress& progress,
               EntryTotals& totals) {
    if (progress.volume)
        progress.volume(volume.name.view());
    out.putByte('V');
    out.putText(trimmedRight(volume.name.view()));
    out.putInt32(static_cast<std::uint32_t>(volume.usedBytes));
    out.putInt32(static_cast<std::uint32_t>(volume.freeBytes));
    out.putInt32(volume.lastUpdated.value);
    putChains(out, volume.description, volume.keywords);
    putVolumeExtensions(out, volume);
    for (const SubdirRec* subdir = volume.firstSubdir; subdir; subdir = subdir->next) {
        prefetchFiles(subdir->next);
        putSubdir(out, *subdir, progress, totals);
        ++totals.subdirs;
    }
}

} // namespace

bool writeCatalogRecords(int fd, const CatalogFileProgress& progress, EntryTotals* written) {
    static CatalogOutput out; // 64 KB: kept off the stack
    out.fd = fd;
    out.failed = false;
    out.used = 0;
    out.unsent = 0;
    EntryTotals totals;
    for (const VolumeRec* volume : catalog.volumeTable) {
        putVolume(out, *volume, progress, totals);
        ++totals.volumes;
        if (out.failed)
            return false;
    }
    if (written)
        *written = totals;
    return out.flush();
}

} // namespace velkor
