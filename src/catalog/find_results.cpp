// The home of Find's volume and subdirectory result lists.
#include "catalog/find_results.h"

namespace velkor {

VolumeResults volumeResults;
SubdirResults subdirResults;
int findCapacity = DefaultFindCapacity;

void resetFindResults() {
    volumeResults.release();
    subdirResults.release();
    findCapacity = DefaultFindCapacity;
}

} // namespace velkor
