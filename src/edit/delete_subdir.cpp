// Deleting a subdirectory with all its files; a volume keeps at least one.
#include <string>

#include "base/keys.h"
#include "browse/browser.h"
#include "catalog/catalog.h"
#include "edit/delete_steps.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// Deletes a chosen subdirectory after two confirmations, unlinking it from its volume's chain
// before it is freed. Refusing either question returns true and keeps the menu open, while Esc in
// a list or a volume's only subdirectory returns false.
void unlinkSubdir(VolumeRec& volume, SubdirRec* subdir) {
    SubdirRec** link = &volume.firstSubdir;
    while (*link && *link != subdir)
        link = &(*link)->next;
    if (*link)
        *link = subdir->next;
}

} // namespace

bool deleteSubdirEntry(DeletePositions& positions) {
    char key = 0;
    selectVolume(0, positions.volume, "DELETE", key);
    if (key == KeyEsc)
        return false;
    VolumeRec* volume = catalog.volumeTable[positions.volume];
    catalog.currentVolume = volume;
    selectSubdir(0, positions.subdir, "DELETE", key);
    if (key == KeyEsc)
        return false;
    SubdirRec* subdir = catalog.subdirTable[positions.subdir];
    if (!volume->firstSubdir->next) {
        reportError("You can not delete the only subdirectory on a volume.");
        return false;
    }
    std::string head = subdir->pathHead.str();
    if (!askDoYouWantTo("delete all of " + head))
        return true;
    askAtMiddle("Are you sure that you want to delete all of " + head);
    if (!askYesNo())
        return true;
    // Unlinking reads subdir->next, so it has to come before the record is freed.
    unlinkSubdir(*volume, subdir);
    // freeSubdir takes no argument; the record is handed to it through catalog.currentSubdir.
    catalog.currentSubdir = subdir;
    freeSubdir();
    // The table still holds a pointer to the freed record.
    catalog.subdirTable.clear();
    return true;
}

} // namespace velkor
