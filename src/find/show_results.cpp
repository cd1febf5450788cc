// Showing Find's results as three lists the user switches between with V, S and F.
#include "find/show_results.h"

#include <cctype>

#include "base/keys.h"
#include "browse/browser.h"
#include "browse/entry_lines.h"
#include "catalog/catalog.h"
#include "catalog/find_results.h"
#include "ui/frame.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// Runs the result display as a loop over three list numbers, 0 to 2, which also index the parallel
// arrays of levels, messages, flags, columns and cursors. showResults hands the current list to
// showList, and the key that comes back goes to nextList, which picks the following list, until
// Esc ends the loop. File names changed during the display are dealt with only after the loop, by
// resorting the files.
enum ResultList { VolumeList, SubdirList, FileList };

constexpr int listLevel[] = {ResultVolumes, ResultSubdirs, ResultFiles};

int listCount(int list) {
    switch (list) {
    case VolumeList:
        return volumeResults.count();
    case SubdirList:
        return subdirResults.count();
    default:
        return catalog.fileTable.count();
    }
}

// The key that ended the list: Esc, Enter or V, S or F as typed.
char showList(int list, int& index) {
    static constexpr const char* empty[] = {
        "No matching volumes found", "No matching subdirectories found", "No matching files found"};
    static constexpr int flags[] = {VolumeLevel, SubdirLevel, 0};
    static constexpr int columns[] = {4, 2, 3};
    static constexpr DrawLine drawLine[] = {drawVolumeLine, drawSubdirLine, drawFileLine};
    if (listCount(list) == 0) {
        showScreenMessage(empty[list]);
        // An empty list must still give back a key: Esc ends the display, while KeyEnter lets
        // nextList go on to the following list.
        return static_cast<char>(waitEnterOrEsc() ? KeyEsc : KeyEnter);
    }
    char key = 0;
    selectEntry(index, MoreKeys | AllowPrint | AllowModify | flags[list], columns[list],
                listCount(list), "display", drawLine[list], key);
    return key;
}

int nextList(int list, char key) {
    // toupper is undefined for negative values, which a key code above 127 would be where char is
    // signed.
    switch (std::toupper(static_cast<unsigned char>(key))) {
    case 'V':
        return VolumeList;
    case 'S':
        return SubdirList;
    case 'F':
        return FileList;
    default:
        // Wraps around: from FileList (2) it goes to (2 + 1) % 3 = 0, the volumes.
        return (list + 1) % 3;
    }
}

void resortChangedNames() {
    showScreenMessage("I believe that you changed a file name.  I'm resorting things.");
    for (int position = 1; position <= catalog.subdirTable.count(); ++position) {
        // resortFiles takes no argument, so the subdirectory to work on is set here; the former
        // currentSubdir is not put back.
        catalog.currentSubdir = catalog.subdirTable[position];
        resortFiles();
    }
}

} // namespace

void showResults(int levels) {
    catalog.showingFindResults = true;
    int index[] = {1, 1, 1};
    int list = VolumeList;
    char key = 0;
    do {
        // A list outside levels counts as ended by Enter. With levels = ResultFiles, lists 0 and 1
        // are stepped over and list 2 opens. At least one of the three bits must be set, since
        // otherwise no key is read and the loop cannot end.
        key = static_cast<char>(KeyEnter);
        if (levels & listLevel[list])
            key = showList(list, index[list]);
        list = nextList(list, key);
    } while (key != static_cast<char>(KeyEsc));
    if (catalog.namesNeedResort)
        resortChangedNames();
    catalog.showingFindResults = false;
}

} // namespace velkor
