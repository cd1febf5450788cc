// The browser's [F8]: modify the entry whose details are shown.
#include "browse/browser.h"
#include "browse/table_position.h"
#include "edit/modify.h"

namespace velkor {

void modifyBrowserEntry(int flags) {
    if (flags & VolumeLevel) {
        if (int position = currentVolumePosition())
            modifyVolume(false, position);
    } else if (flags & SubdirLevel) {
        if (int position = currentSubdirPosition())
            modifySubdir(false, position);
    } else if (int position = currentFilePosition()) {
        modifyFile(false, position);
    }
}

} // namespace velkor
