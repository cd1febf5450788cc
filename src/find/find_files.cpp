// The Find Files menu.
#include "find/find_files.h"

#include "base/keys.h"
#include "catalog/catalog.h"
#include "catalog/find_results.h"
#include "find/find_criteria.h"
#include "ui/menus.h"
#include "ui/questions.h"

namespace velkor {

// Runs the search picked from the menu and returns to the menu when that search ends, however it
// ended. An empty catalogue is turned away before the menu appears.
void findFiles() {
    if (!catalogHoldsVolumes()) {
        reportError("No entries found");
        return;
    }
    for (;;) {
        switch (runMenu(findFilesMenuDef)) {
        case 'N':
            findByName();
            break;
        case 'K':
            findByKeyword();
            break;
        case 'D':
            findByDescription();
            break;
        case 'S':
            findBySize();
            break;
        case 'T':
            findByDate();
            break;
        case 'M':
            findMultipleCopies();
            break;
        case KeyEsc:
            // Released only on leaving, as startSearch clears both lists at the start of each new
            // search.
            volumeResults.release();
            subdirResults.release();
            return;
        default:
            break;
        }
    }
}

} // namespace velkor
