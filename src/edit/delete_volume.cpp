// Deleting a volume with everything on it.
#include <string>

#include "base/keys.h"
#include "browse/browser.h"
#include "catalog/catalog.h"
#include "edit/delete_steps.h"
#include "ui/questions.h"

namespace velkor {

// Deletes a chosen volume, by its position in the table, after two confirmations. A refusal
// returns true and keeps the menu open; Esc in the list returns false.
bool deleteVolumeEntry(DeletePositions& positions) {
    char key = 0;
    selectVolume(0, positions.volume, "DELETE", key);
    if (key == KeyEsc)
        return false;
    std::string name = catalog.volumeTable[positions.volume]->name.str();
    if (!askDoYouWantTo("delete all of " + name))
        return true;
    askAtMiddle("Are you sure that you want to delete all of " + name);
    if (!askYesNo())
        return true;
    deleteVolume(positions.volume);
    // Both pointers may still refer to records of the deleted volume.
    catalog.currentSubdir = nullptr;
    catalog.currentFile = nullptr;
    return true;
}

} // namespace velkor
