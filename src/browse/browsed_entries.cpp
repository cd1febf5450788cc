// Mapping browser positions to records, normally and through Find's result lists.
#include "browse/browsed_entries.h"

#include "catalog/catalog.h"
#include "catalog/find_results.h"

namespace velkor {

namespace {

// Positions count from 1, so 0, negatives and anything past count() give null without touching the
// table.
template <typename Rec> Rec* entryOf(const RecordTable<Rec>& table, int position) {
    return position >= 1 && position <= table.count() ? table[position] : nullptr;
}

bool findMode() {
    return catalog.showingFindResults;
}

} // namespace

VolumeRec* volumeAt(int position) {
    if (!findMode())
        return entryOf(catalog.volumeTable, position);
    if (position < 1 || position > volumeResults.count())
        return nullptr;
    // The stored result is itself a table index, so it goes through entryOf's range check as well.
    return entryOf(catalog.volumeTable, volumeResults[position]);
}

SubdirRec* subdirAt(int position) {
    if (!findMode())
        return entryOf(catalog.subdirTable, position);
    if (position < 1 || position > subdirResults.count())
        return nullptr;
    // A subdirectory result is a pair: first indexes subdirTable here, second indexes volumeTable
    // in subdirVolumeAt.
    return entryOf(catalog.subdirTable, subdirResults[position].first);
}

VolumeRec* subdirVolumeAt(int position) {
    if (!findMode())
        return catalog.currentVolume;
    if (position < 1 || position > subdirResults.count())
        return nullptr;
    return entryOf(catalog.volumeTable, subdirResults[position].second);
}

// Position indexes fileTable directly in both modes; in Find results the record's own volumeIndex
// and subdirIndex lead to its parents.
FileRec* fileAt(int position) {
    return entryOf(catalog.fileTable, position);
}

VolumeRec* fileVolume(const FileRec& file) {
    return findMode() ? entryOf(catalog.volumeTable, file.volumeIndex) : catalog.currentVolume;
}

SubdirRec* fileSubdir(const FileRec& file) {
    return findMode() ? entryOf(catalog.subdirTable, file.subdirIndex) : catalog.currentSubdir;
}

FileRec* memberArchive(int position) {
    FileRec* member = fileAt(position);
    if (!member || member->memberKind == NotMember)
        return nullptr;
    FileRec* archive = nullptr;
    if (findMode()) {
        archive = entryOf(catalog.fileTable, member->archiveIndex);
    } else {
        // Walks back to the nearest entry that is no member: for a member at 5 with another at 4
        // and a file at 3, p passes 4 and stops at 3.
        for (int p = position - 1; p >= 1 && !archive; --p)
            if (catalog.fileTable[p]->memberKind == NotMember)
                archive = catalog.fileTable[p];
    }
    if (!archive)
        return nullptr;
    // Either way gives only a candidate; the member must be found in its chain, compared by
    // address, or the result is null.
    for (FileRec* m = archive->firstMember; m; m = m->next)
        if (m == member)
            return archive;
    return nullptr;
}

} // namespace velkor
