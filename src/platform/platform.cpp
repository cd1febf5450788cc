// The one registry of platform seams.
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace velkor {

// Built on the first call, with every seam null until one is installed.
Platform& platform() {
    static Platform current;
    return current;
}

// Returns a reference, so a missing seam must abort here.
Drives& installedDrives() {
    Drives* d = platform().drives;
    if (!d) {
        std::fputs("velkor: no drive seam is installed (installRealPlatform or "
                   "installTestPlatform comes first)\n",
                   stderr);
        std::abort();
    }
    return *d;
}

} // namespace velkor
