// Deleting a file with its members, or one member, from its chain.
#include "base/keys.h"
#include "browse/browser.h"
#include "catalog/catalog.h"
#include "edit/delete_steps.h"
#include "ui/questions.h"

namespace velkor {

int unlinkFileAt(int position) {
    FileTable& table = catalog.fileTable;
    FileRec* entry = table[position];
    if (position == 1) {
        catalog.currentSubdir->firstFile = entry->next;
        return position;
    }
    if (entry->memberKind != NotMember) {
        // The entry before a member is its archive (it is the first member) or the member
        // before it.
        FileRec* before = table[position - 1];
        if (before->memberKind == NotMember)
            before->firstMember = entry->next;
        else
            before->next = entry->next;
        return position;
    }
    // Past the members of the file before: that file is the one that links to this one.
    int kept = position;
    while (kept > 1 && table[kept - 1]->memberKind != NotMember)
        --kept;
    if (kept == 1)
        catalog.currentSubdir->firstFile = entry->next;
    else
        table[kept - 1]->next = entry->next;
    return kept;
}

bool deleteFileEntry(DeletePositions& positions) {
    char key = 0;
    selectVolume(0, positions.volume, "DELETE", key);
    if (key == KeyEsc)
        return false;
    catalog.currentVolume = catalog.volumeTable[positions.volume];
    selectSubdir(0, positions.subdir, "DELETE", key);
    if (key == KeyEsc)
        return false;
    catalog.currentSubdir = catalog.subdirTable[positions.subdir];
    selectFile(SelectMode, positions.file, "DELETE", key);
    if (key == KeyEsc)
        return false;
    FileRec* entry = catalog.fileTable[positions.file];
    askAtMiddle("Are you sure that you want to delete " + entry->name.str());
    if (!askYesNo())
        return true;
    positions.file = unlinkFileAt(positions.file);
    freeFile(entry);
    catalog.fileTable.clear();
    return true;
}

} // namespace velkor
