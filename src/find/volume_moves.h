// Keeping Find's results on their volumes when the VolumeTable changes order under them.
#pragma once

#include <vector>

#include "catalog/records.h"

namespace velkor {

// While Find's results are shown: every VolumeTable position the results hold (the volume
// results, the volume of each subdirectory result, the volumeIndex of each file result) is
// moved to where its volume stands now. before holds the table as it was, position p at
// index p - 1, with a replaced volume's entry already naming the volume that took its
// place; every volume it names must still be in the table. Without results shown it does
// nothing.
void followVolumeMoves(const std::vector<VolumeRec*>& before);

} // namespace velkor
