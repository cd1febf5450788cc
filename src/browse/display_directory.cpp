// The files of the directory just merged, shown in their state colours until ESC.
#include "browse/display_directory.h"

#include "base/keys.h"
#include "browse/browser.h"
#include "catalog/catalog.h"

namespace velkor {

void displayDirectory() {
    char key = 0;
    do {
        int index = 1;
        selectFile(LiveStart | AllowPrint | AllowModify, index, "display", key);
    } while (key != KeyEsc);
    if (catalog.namesNeedResort)
        resortFiles();
}

} // namespace velkor
