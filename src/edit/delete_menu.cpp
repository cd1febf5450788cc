// The menu "Delete": removing volumes, subdirectories and files from the catalogue.
#include "base/keys.h"
#include "catalog/catalog.h"
#include "edit/delete.h"
#include "edit/delete_steps.h"
#include "ui/menus.h"
#include "ui/questions.h"

namespace velkor {

// Runs the Delete menu until Esc is pressed or a deletion returns false. One set of cursor
// positions is passed to each deletion, so a list can open where the previous choice was made. A
// catalogue without volumes is reported before the menu appears.
void deleteMenu() {
    if (!catalogHoldsVolumes()) {
        reportError("No entries found");
        return;
    }
    DeletePositions positions;
    for (bool open = true; open;) {
        switch (runMenu(deleteMenuDef)) {
        case 'F':
            open = deleteFileEntry(positions);
            break;
        case 'S':
            open = deleteSubdirEntry(positions);
            break;
        case 'V':
            open = deleteVolumeEntry(positions);
            break;
        case KeyEsc:
            open = false;
            break;
        default:
            break;
        }
    }
}

} // namespace velkor
