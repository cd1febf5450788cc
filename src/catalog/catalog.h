// The one in-memory catalogue: its working tables, cursors and flags.
#pragma once

#include <cstddef>

#include "catalog/chain_order.h"
#include "catalog/name_order.h"
#include "catalog/record_operations.h"
#include "catalog/record_pool.h"
#include "catalog/records.h"
#include "catalog/tables.h"

namespace velkor {

struct Catalog {
    // Lists and owns every volume; its count is the number of volumes.
    VolumeTable volumeTable;
    // Scratch lists, owned by whoever filled them last; they own no records.
    SubdirTable subdirTable;
    FileTable fileTable;
    // The archive readers' scratch space for sorting the members of one archive.
    FileTable memberTable;

    // The records operations work on; they own nothing.
    VolumeRec* currentVolume = nullptr;
    SubdirRec* currentSubdir = nullptr;
    FileRec* currentFile = nullptr;
    FileRec* currentMember = nullptr;
    DescLine* currentDescLine = nullptr;
    KeywordRec* currentKeyword = nullptr;

    // A file name was changed by hand; resortFiles clears it.
    bool namesNeedResort = false;
    // The working tables hold Find results.
    bool showingFindResults = false;
};

// The catalogue, written by every subsystem through the operations of catalog/.
extern Catalog catalog;

// True when the catalogue holds at least one volume.
bool catalogHoldsVolumes();
// Frees every volume; the working tables empty, every cursor none, both flags false.
void emptyCatalog();

} // namespace velkor
