// Moving the volume positions of Find's results after the VolumeTable was sorted again.
#include "find/volume_moves.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/find_results.h"

namespace velkor {

void followVolumeMoves(const std::vector<VolumeRec*>& before) {
    if (!catalog.showingFindResults)
        return;
    std::unordered_map<const VolumeRec*, int> now;
    for (int p = 1; p <= catalog.volumeTable.count(); ++p)
        now[catalog.volumeTable[p]] = p;
    auto moved = [&](int old) {
        if (old < 1 || static_cast<std::size_t>(old) > before.size())
            return old;
        auto found = now.find(before[static_cast<std::size_t>(old - 1)]);
        return found == now.end() ? old : found->second;
    };
    for (int p = 1; p <= volumeResults.count(); ++p)
        volumeResults[p] = moved(volumeResults[p]);
    for (int p = 1; p <= subdirResults.count(); ++p)
        subdirResults[p].second = moved(subdirResults[p].second);
    // A file may stand twice in the table ("Multiple copies"): all are read before any is
    // written, so that none moves twice.
    std::vector<int> fileVolumes;
    fileVolumes.reserve(static_cast<std::size_t>(catalog.fileTable.count()));
    for (const FileRec* file : catalog.fileTable)
        fileVolumes.push_back(moved(file->volumeIndex));
    std::size_t i = 0;
    for (FileRec* file : catalog.fileTable)
        file->volumeIndex = fileVolumes[i++];
}

} // namespace velkor
