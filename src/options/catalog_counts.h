// Counting the records of the catalogue and the entries without keywords or descriptions.
#pragma once

#include "catalog/records.h"

namespace velkor {

// Counts of one kind of entry.
struct EntryCounts {
    long long entries = 0;
    long long withoutKeywords = 0;
    long long withoutDescriptions = 0;
};

struct CatalogCounts {
    // Every record in use: entries, path tails, keywords and description lines.
    long long records = 0;
    EntryCounts volumes;
    EntryCounts subdirs;
    EntryCounts files;
    EntryCounts members;
};

// Adds the volume's own record with its keywords and description, not its subdirectories.
void countVolumeRecord(const VolumeRec& volume, CatalogCounts& counts);
// Adds the subdirectory (with its path tail, keywords and description), its files and
// their members.
void countSubdir(const SubdirRec& subdir, CatalogCounts& counts);
// The counts of the whole catalogue, volume by volume; walks it once and allocates nothing.
CatalogCounts countCatalog();

} // namespace velkor
