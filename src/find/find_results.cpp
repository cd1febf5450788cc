// The home of Find's volume and subdirectory result lists.
#include "find/find_results.h"

VolumeResults volumeResults;
SubdirResults subdirResults;

void resetFindResults() {
    volumeResults.release();
    subdirResults.release();
}
