// Adding a subdirectory by hand, or changing one's path, keywords and description.
#include <limits>
#include <string>
#include <utility>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "browse/browser.h"
#include "browse/details.h"
#include "browse/list_print.h"
#include "catalog/catalog.h"
#include "edit/edit_fields.h"
#include "edit/modify.h"
#include "ui/dates.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/screen.h"

namespace velkor {

namespace {

constexpr std::string_view PlaceholderPath = "\xFF"
                                             "ADD\\NEW\\SUBDIRECTORY\\";
constexpr std::size_t PathWidth = 67;

struct SubdirEdit {
    VolumeRec* volume = nullptr;
    SubdirRec* entry = nullptr; // the subdirectory changed, or the copy itself when adding
    SubdirRec* copy = nullptr;
    bool isNew = false;
    bool pathCleared = false; // a new subdirectory whose path was emptied is not added
};

// A typed path as the catalogue keeps it: as typed, with the backslash it must begin and
// end with added where it is missing. Empty when nothing was typed.
std::string storedPath(std::string_view typed) {
    std::string path(trimmedRight(typed));
    if (path.empty())
        return path;
    if (path.front() != '\\')
        path.insert(0, 1, '\\');
    if (path.back() != '\\') {
        if (path.size() >= PathWidth)
            path.resize(PathWidth - 1);
        path += '\\';
    }
    return path;
}

void setPath(SubdirRec& subdir, std::string_view path) {
    SubdirRec* keep = catalog.currentSubdir;
    catalog.currentSubdir = &subdir;
    setSubdirPath(path);
    catalog.currentSubdir = keep;
}

int editPath(SubdirEdit& e) {
    std::string text = fitted(fullPath(*e.copy), PathWidth);
    int key = 0;
    editField(11, 4, EditJustifyLeft | EditTrimRight | EditUpperCase, text, key);
    std::string path = storedPath(text);
    e.pathCleared = path.empty();
    if (!path.empty()) {
        setPath(*e.copy, path);
    } else if (!e.isNew) {
        // The catalogue cannot hold an empty path: the old one stays, and shows again.
        gotoXY(11, 4);
        writeText(fitted(fullPath(*e.copy), PathWidth));
    }
    return key;
}

std::vector<EditStep> subdirSteps(SubdirEdit& e) {
    return {
        [&e] { return editPath(e); },
        [&e] { return editKeywords(e.copy->keywords, 0); },
        [&e] { return editDescription(e.copy->description, 0); },
    };
}

void freeSubdirRecord(SubdirRec* subdir) {
    catalog.currentSubdir = subdir;
    freeSubdir();
}

SubdirRec** endOfChain(VolumeRec& volume) {
    SubdirRec** link = &volume.firstSubdir;
    while (*link)
        link = &(*link)->next;
    return link;
}

// Lets the user choose the volume, then the subdirectory or the placeholder after the last
// one. False on Esc, with nothing changed.
bool chooseSubdir(SubdirEdit& e) {
    int volumePosition = 1;
    char key = 0;
    selectVolume(0, volumePosition, "modify", key);
    if (key == KeyEsc)
        return false;
    e.volume = catalog.volumeTable[volumePosition];
    catalog.currentVolume = e.volume;
    SubdirRec** end = endOfChain(*e.volume);
    createSubdir(*end, PlaceholderPath);
    e.copy = catalog.currentSubdir;
    int position = std::numeric_limits<int>::max(); // the browser starts on the last entry
    {
        UnlistedWhileOpen placeholder(e.copy);
        selectSubdir(0, position, "modify", key);
    }
    *end = nullptr;
    if (key == KeyEsc) {
        freeSubdirRecord(e.copy);
        return false;
    }
    e.entry = catalog.subdirTable[position];
    e.isNew = e.entry == e.copy;
    drawScreenFrame();
    catalog.currentSubdir = e.entry;
    showSubdirDetails();
    return true;
}

void takeFrom(SubdirRec& copy, const SubdirRec& entry) {
    setPath(copy, fullPath(entry));
    copy.keywords = copyKeywords(entry.keywords);
    copy.description = copyDescription(entry.description);
}

void commitChange(SubdirEdit& e) {
    SubdirRec& entry = *e.entry;
    releaseRecord(entry.pathTail);
    entry.pathHead = e.copy->pathHead;
    entry.pathTail = std::exchange(e.copy->pathTail, nullptr);
    std::swap(entry.keywords, e.copy->keywords);
    std::swap(entry.description, e.copy->description);
    freeSubdirRecord(e.copy);
    catalog.currentSubdir = &entry;
}

void commitNew(SubdirEdit& e) {
    if (e.pathCleared) {
        freeSubdirRecord(e.copy);
        return;
    }
    e.copy->state = Unchanged;
    *endOfChain(*e.volume) = e.copy;
    catalog.currentSubdir = e.copy;
}

} // namespace

void modifySubdir(bool select, int position) {
    SubdirEdit e;
    if (select) {
        if (!chooseSubdir(e))
            return;
    } else {
        if (position < 1 || position > catalog.subdirTable.count() || !catalog.currentVolume)
            return;
        e.volume = catalog.currentVolume;
        e.entry = catalog.subdirTable[position];
        SubdirRec* unlinked = nullptr;
        createSubdir(unlinked, "");
        e.copy = catalog.currentSubdir;
    }
    if (!e.isNew)
        takeFrom(*e.copy, *e.entry);
    catalog.currentSubdir = e.copy;

    if (editUntilCorrect(subdirSteps(e), {}, [&e] {
            // A path cleared adds nothing, which is no placeholder stored either.
            return e.pathCleared || typedName(fullPath(*e.copy));
        })) {
        e.volume->lastUpdated = nowPacked();
        shell.catalogChanged = true;
        if (e.isNew)
            commitNew(e);
        else
            commitChange(e);
    } else {
        freeSubdirRecord(e.copy);
        catalog.currentSubdir = e.isNew ? nullptr : e.entry;
    }
    if (select) {
        catalog.currentVolume = e.volume;
        sortSubdirs();
    }
}

} // namespace velkor
