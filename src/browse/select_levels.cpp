// The browser's front-ends for volumes, subdirectories and files.
#include "base/keys.h"
#include "browse/browser.h"
#include "browse/entry_lines.h"
#include "catalog/catalog.h"
#include "ui/frame.h"
#include "ui/questions.h"

namespace velkor {

// Each front-end makes sure its level's table is ready and hands its size to selectEntry with the
// matching line callback. selectSubdir refills subdirTable from currentVolume and selectFile
// refills fileTable from currentSubdir, so callers set those first; volumeTable is used as it
// stands. Whenever selectEntry is not reached, key comes back as Esc, which ends the callers'
// loops.
void selectVolume(int extraFlags, int& index, std::string_view verb, char& key) {
    if (!catalogHoldsVolumes()) {
        reportError("No volumes to select");
        key = static_cast<char>(KeyEsc);
        return;
    }
    selectEntry(index, extraFlags | SelectMode | VolumeLevel | AllowPrint, 4,
                catalog.volumeTable.count(), verb, drawVolumeLine, key);
}

void selectSubdir(int, int& index, std::string_view verb, char& key) {
    key = static_cast<char>(KeyEsc);
    // Cleared before the volume is tested, so no entries of an earlier volume remain.
    catalog.subdirTable.clear();
    if (!catalog.currentVolume)
        return;
    for (SubdirRec* subdir = catalog.currentVolume->firstSubdir; subdir; subdir = subdir->next)
        catalog.subdirTable.append(subdir);
    selectEntry(index, SelectMode | SubdirLevel | AllowPrint, 2, catalog.subdirTable.count(), verb,
                drawSubdirLine, key);
}

void selectFile(int extraFlags, int& index, std::string_view verb, char& key) {
    key = static_cast<char>(KeyEsc);
    catalog.fileTable.clear();
    if (catalog.currentSubdir)
        for (FileRec* file = catalog.currentSubdir->firstFile; file; file = file->next) {
            // Members follow their archive directly, so positions run through both levels: an
            // archive with 2 members takes 1 to 3 and the next file 4.
            catalog.fileTable.append(file);
            for (FileRec* member = file->firstMember; member; member = member->next)
                catalog.fileTable.append(member);
        }
    if (catalog.fileTable.empty()) {
        showScreenMessage("No files found");
        waitEnter();
        return;
    }
    selectEntry(index, extraFlags, 3, catalog.fileTable.count(), verb, drawFileLine, key);
}

} // namespace velkor
