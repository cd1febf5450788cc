// The home of Find's volume and subdirectory result lists.
#include "find/find_results.h"

namespace velkor {

VolumeResults volumeResults;
SubdirResults subdirResults;

void resetFindResults() {
    volumeResults.release();
    subdirResults.release();
}

} // namespace velkor
