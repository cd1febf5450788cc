// Finding the entry a cursor names in its working table, for the browser's [F8].
#include "browse/table_position.h"

#include "catalog/catalog.h"

namespace velkor {

namespace {

template <typename Rec> int positionIn(const RecordTable<Rec>& table, const Rec* rec) {
    if (!rec)
        return 0;
    for (int position = 1; position <= table.count(); ++position)
        if (table[position] == rec)
            return position;
    return 0;
}

} // namespace

int currentVolumePosition() {
    return positionIn(catalog.volumeTable, catalog.currentVolume);
}
int currentSubdirPosition() {
    return positionIn(catalog.subdirTable, catalog.currentSubdir);
}
int currentFilePosition() {
    return positionIn(catalog.fileTable, catalog.currentFile);
}

} // namespace velkor
