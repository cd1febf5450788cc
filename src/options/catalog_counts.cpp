// One walk of the catalogue that counts its records and the entries lacking keywords or
// descriptions.
#include "options/catalog_counts.h"

#include "catalog/catalog.h"

namespace velkor {

namespace {

// Tallies the catalogue by following its linked lists from each volume down to the members of
// files. countCatalog starts from zeroed counts and calls countVolumeRecord and countSubdir, which
// pass their entries to countEntry. That adds to the tally of the entry's kind and to the record
// total shared by all kinds.
template <typename Chain> long long chainLength(const Chain* first) {
    long long n = 0;
    for (const Chain* link = first; link; link = link->next)
        ++n;
    return n;
}

// The entry's own record, its keywords and its description lines.
template <typename Entry>
void countEntry(const Entry& entry, EntryCounts& kind, CatalogCounts& counts) {
    ++kind.entries;
    long long keywords = chainLength(entry.keywords);
    long long lines = chainLength(entry.description);
    if (keywords == 0)
        ++kind.withoutKeywords;
    if (lines == 0)
        ++kind.withoutDescriptions;
    // An entry with 2 keywords and 3 description lines adds 1 + 2 + 3 = 6 records.
    counts.records += 1 + keywords + lines;
}

} // namespace

void countVolumeRecord(const VolumeRec& volume, CatalogCounts& counts) {
    countEntry(volume, counts.volumes, counts);
}

void countSubdir(const SubdirRec& subdir, CatalogCounts& counts) {
    countEntry(subdir, counts.subdirs, counts);
    // The path tail is a record of its own that countEntry does not look at, so it is added here.
    if (subdir.pathTail)
        ++counts.records;
    for (const FileRec* file = subdir.firstFile; file; file = file->next) {
        countEntry(*file, counts.files, counts);
        // Members are counted one level deep and under their own kind, so counts.files.entries
        // leaves them out.
        for (const FileRec* member = file->firstMember; member; member = member->next)
            countEntry(*member, counts.members, counts);
    }
}

CatalogCounts countCatalog() {
    CatalogCounts counts;
    for (const VolumeRec* volume : catalog.volumeTable) {
        countVolumeRecord(*volume, counts);
        for (const SubdirRec* subdir = volume->firstSubdir; subdir; subdir = subdir->next)
            countSubdir(*subdir, counts);
    }
    return counts;
}

} // namespace velkor
