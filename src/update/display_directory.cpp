// The files of the directory just merged, shown in their state colours.
#include "catalog/catalog.h"
#include "update/merge.h"

void displayDirectory() {
    if (catalog.namesNeedResort)
        resortFiles();
}
