// The "List to" and "Print to" menus, and the walk of the catalogue on the screen.
#include "base/keys.h"
#include "browse/browser.h"
#include "browse/list_catalog.h"
#include "browse/list_print.h"
#include "catalog/catalog.h"
#include "ui/menus.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// The listing to the printer; false when the printer cannot be reached.
bool listToPrinter() {
    ListOutput out;
    if (!openPrinter(out)) {
        reportError("Could not access printer");
        return false;
    }
    listCatalog(out);
    return true;
}

void listToFile() {
    ListOutput out;
    if (askPrintFile(out))
        listCatalog(out);
}

// The files of currentSubdir until Esc, each time from the first file.
void browseFiles() {
    int index = 1;
    char key = 0;
    do
        selectFile(AllowPrint | AllowModify, index, "display", key);
    while (key != static_cast<char>(KeyEsc));
    if (catalog.namesNeedResort)
        resortFiles();
}

void browseSubdirs() {
    int index = 1;
    for (;;) {
        char key = 0;
        selectSubdir(0, index, "display", key);
        if (key == static_cast<char>(KeyEsc) || index < 1 || index > catalog.subdirTable.count())
            return;
        catalog.currentSubdir = catalog.subdirTable[index];
        browseFiles();
    }
}

// A volume of one subdirectory goes straight to its files.
void listToScreen() {
    int index = 1;
    for (;;) {
        char key = 0;
        selectVolume(AllowModify, index, "display", key);
        if (key == static_cast<char>(KeyEsc) || index < 1 || index > catalog.volumeTable.count())
            return;
        VolumeRec* volume = catalog.volumeTable[index];
        catalog.currentVolume = volume;
        if (volume->firstSubdir && !volume->firstSubdir->next) {
            catalog.currentSubdir = volume->firstSubdir;
            browseFiles();
        } else {
            browseSubdirs();
        }
    }
}

} // namespace

void listToMenu() {
    if (!catalogHoldsVolumes()) {
        reportError("No entries found");
        return;
    }
    for (;;) {
        switch (runMenu(listToMenuDef)) {
        case KeyEsc:
            return;
        case 'S':
            listToScreen();
            break;
        case 'F':
            listToFile();
            break;
        case 'P':
            if (!listToPrinter())
                return;
            break;
        default:
            break;
        }
    }
}

void printToMenu() {
    for (;;) {
        switch (runMenu(printToMenuDef)) {
        case KeyEsc:
            return;
        case 'F':
            listToFile();
            break;
        case 'P':
            if (!listToPrinter())
                return;
            break;
        default:
            break;
        }
    }
}

} // namespace velkor
