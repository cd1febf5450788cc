// The menu "Modify": adding and changing volumes, subdirectories and files by hand.
#include "base/keys.h"
#include "catalog/catalog.h"
#include "edit/modify.h"
#include "ui/menus.h"

namespace velkor {

void modifyMenu() {
    for (;;) {
        char key = runMenu(modifyMenuDef);
        if (key == KeyEsc)
            return;
        if (key == 'F') {
            modifyFile(true, 0);
            if (catalog.namesNeedResort)
                resortFiles();
        } else if (key == 'S') {
            modifySubdir(true, 0);
        } else if (key == 'V') {
            modifyVolume(true, 0);
        }
    }
}

} // namespace velkor
