// Adding a volume by hand, or changing one through a working copy that takes its place.
#include <string>
#include <utility>
#include <vector>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "browse/browser.h"
#include "browse/details.h"
#include "browse/list_print.h"
#include "catalog/catalog.h"
#include "edit/edit_fields.h"
#include "edit/modify.h"
#include "find/volume_moves.h"
#include "ui/dates.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/screen.h"

namespace velkor {

namespace {

constexpr std::string_view PlaceholderName = "\xFF"
                                             "ADD VOLUME";

std::vector<EditStep> volumeSteps(VolumeRec& v) {
    return {
        [&v] {
            std::string text = fitted(v.name.view(), 11);
            int key = 0;
            editField(10, 2, EditJustifyLeft | EditUpperCase, text, key);
            v.name = padded<11>(text);
            return key;
        },
        [&v] { return editNumber(UsedColumn, 4, SizeDigits, 0, v.usedBytes); },
        [&v] { return editNumber(FreeColumn, 4, SizeDigits, 0, v.freeBytes); },
        [&v] {
            gotoXY(16, 6);
            int key = 0;
            editDateTime(v.lastUpdated, key);
            return key;
        },
        [&v] { return editKeywords(v.keywords, 0); },
        [&v] { return editDescription(v.description, 0); },
    };
}

// The working copy is the placeholder: a real volume, last in the table.
VolumeRec* createPlaceholder() {
    createVolume(PlaceholderName);
    setSubdirPath("\\");
    catalog.currentSubdir->state = Unchanged;
    return catalog.currentVolume;
}

void takeFrom(VolumeRec& copy, const VolumeRec& entry) {
    copy.name = entry.name;
    setVolumeSpace(copy, usedSpace(entry), freeSpace(entry));
    copy.diskIdentity = entry.diskIdentity;
    copy.keywords = copyKeywords(entry.keywords);
    copy.description = copyDescription(entry.description);
}

} // namespace

void modifyVolume(bool select, int position) {
    VolumeRec* copy = createPlaceholder();
    int copyIndex = catalog.volumeTable.count();
    if (select) {
        position = copyIndex;
        char key = 0;
        {
            UnlistedWhileOpen placeholder(copy);
            selectVolume(0, position, "modify", key);
        }
        if (key == KeyEsc) {
            deleteVolume(copyIndex);
            return;
        }
        drawScreenFrame();
        catalog.currentVolume = catalog.volumeTable[position];
        showVolumeDetails();
    }
    if (position < 1 || position > copyIndex) {
        deleteVolume(copyIndex);
        return;
    }
    VolumeRec* entry = catalog.volumeTable[position];
    if (entry != copy)
        takeFrom(*copy, *entry);
    catalog.currentVolume = copy;
    // The copy's date is the one committed: it is shown from the start, not the entry's.
    showLastUpdated(*copy);

    if (!editUntilCorrect(volumeSteps(*copy), {},
                          [copy] { return typedName(copy->name.view()); })) {
        deleteVolume(copyIndex);
        return;
    }
    shell.catalogChanged = true;
    // Find's results shown around [F8] name volumes by their places in the table.
    std::vector<VolumeRec*> before(catalog.volumeTable.begin(), catalog.volumeTable.end());
    if (entry != copy) {
        // The copy keeps every subdirectory with its files; the old volume goes with the
        // copy's root.
        std::swap(copy->firstSubdir, entry->firstSubdir);
        deleteVolume(position);
        before[static_cast<std::size_t>(position - 1)] = copy;
    }
    sortVolumes();
    followVolumeMoves(before);
    catalog.currentVolume = copy;
}

} // namespace velkor
