// The catalogue record and its reset.
#include "catalog/catalog.h"

#include "catalog/find_results.h"

namespace velkor {

Catalog catalog;

bool catalogHoldsVolumes() {
    return catalog.volumeTable.count() > 0;
}

void emptyCatalog() {
    // From the last entry so that no table entry has to move.
    for (int index = catalog.volumeTable.count(); index >= 1; --index)
        deleteVolume(index);
    catalog.volumeTable.release();
    catalog.subdirTable.release();
    catalog.fileTable.release();
    catalog.memberTable.release();
    catalog.currentVolume = nullptr;
    catalog.currentSubdir = nullptr;
    catalog.currentFile = nullptr;
    catalog.currentMember = nullptr;
    catalog.currentDescLine = nullptr;
    catalog.currentKeyword = nullptr;
    catalog.namesNeedResort = false;
    catalog.showingFindResults = false;
    resetFindResults();
    releaseIdleRecordPools();
}

} // namespace velkor
