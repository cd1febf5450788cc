// Adding a file or a member by hand, or changing one, with [F9] to view the file.
#include <limits>
#include <string>
#include <utility>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "browse/browser.h"
#include "browse/details.h"
#include "catalog/catalog.h"
#include "edit/edit_fields.h"
#include "edit/modify.h"
#include "edit/view_file.h"
#include "ui/dates.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/questions.h"
#include "ui/screen.h"

namespace velkor {

namespace {

constexpr std::string_view PlaceholderName = "\xFF"
                                             "ADD A FILE ";
constexpr int LastEntry = std::numeric_limits<int>::max(); // the browser starts on the last

struct FileEdit {
    VolumeRec* volume = nullptr;
    SubdirRec* subdir = nullptr;
    FileRec* entry = nullptr; // the entry changed, or the copy itself when adding
    FileRec* copy = nullptr;
    FileRec* archive = nullptr; // a new member goes at the end of its member chain
    bool isNew = false;
};

std::vector<EditStep> fileSteps(FileRec& f) {
    return {
        [&f] {
            std::string text = fitted(f.name.view(), 12);
            int key = 0;
            editField(12, 6, EditJustifyLeft | EditUpperCase | EditF9Ends, text, key);
            f.name = padded<12>(text);
            return key;
        },
        [&f] { return editNumber(FileSizeColumn, 8, SizeDigits, EditF9Ends, f.size); },
        [&f] {
            gotoXY(FileDateColumn, 8);
            int key = 0;
            editDateTime(f.dateTime, key);
            return key;
        },
        [&f] { return editKeywords(f.keywords, EditF9Ends); },
        [&f] { return editDescription(f.description, EditF9Ends); },
    };
}

// The detail view of the working copy; an archive's copy borrows the members of the entry
// for the count the view shows.
void showCopy(FileEdit& e) {
    drawScreenFrame();
    if (!e.isNew)
        e.copy->firstMember = e.entry->firstMember;
    catalog.currentFile = e.copy;
    showFileDetails();
    e.copy->firstMember = nullptr;
}

FileRec** endOfChain(FileRec*& first) {
    FileRec** link = &first;
    while (*link)
        link = &(*link)->next;
    return link;
}

// A new entry in a subdirectory with other entries may be a member of one of its files.
// False when the user gave up or chose a member as the archive.
bool chooseArchive(FileEdit& e) {
    if (!e.subdir->firstFile ||
        !askDoYouWantTo("add a member of an existing file rather than a new file"))
        return true;
    int position = 1;
    char key = 0;
    catalog.currentSubdir = e.subdir;
    selectFile(SelectMode, position, "ADD TO", key);
    if (key == KeyEsc)
        return false;
    FileRec* archive = catalog.fileTable[position];
    if (archive->memberKind != NotMember) {
        reportError("This file is already a member of another file.");
        return false;
    }
    e.archive = archive;
    e.copy->memberKind = archive->firstMember ? archive->firstMember->memberKind : ArcMember;
    return true;
}

// The volume, the subdirectory and then a file, a member or the placeholder after the last
// entry. False on Esc or a refused archive, with nothing changed.
bool chooseFile(FileEdit& e) {
    int position = 1;
    char key = 0;
    selectVolume(0, position, "modify", key);
    if (key == KeyEsc)
        return false;
    e.volume = catalog.volumeTable[position];
    catalog.currentVolume = e.volume;
    position = 1;
    selectSubdir(0, position, "modify", key);
    if (key == KeyEsc)
        return false;
    e.subdir = catalog.subdirTable[position];
    catalog.currentSubdir = e.subdir;

    e.copy = newFileRec();
    e.copy->name = padded<12>(PlaceholderName);
    e.copy->dateTime = nowPacked();
    FileRec** end = endOfChain(e.subdir->firstFile);
    *end = e.copy;
    position = LastEntry;
    selectFile(SelectMode, position, "modify", key);
    *end = nullptr;
    if (key != KeyEsc) {
        e.entry = catalog.fileTable[position];
        e.isNew = e.entry == e.copy;
        if (!e.isNew || chooseArchive(e))
            return true;
    }
    freeFile(e.copy);
    return false;
}

void takeFrom(FileRec& copy, const FileRec& entry) {
    copy.name = entry.name;
    copyFileSize(copy, entry);
    copy.dateTime = entry.dateTime;
    copy.memberKind = entry.memberKind;
    copy.keywords = copyKeywords(entry.keywords);
    copy.description = copyDescription(entry.description);
}

void commitNew(FileEdit& e) {
    *endOfChain(e.archive ? e.archive->firstMember : e.subdir->firstFile) = e.copy;
    catalog.currentSubdir = e.subdir;
    resortFiles();
}

void commitChange(FileEdit& e) {
    FileRec& entry = *e.entry;
    if (entry.name != e.copy->name) {
        entry.name = e.copy->name;
        catalog.namesNeedResort = true;
    }
    copyFileSize(entry, *e.copy);
    entry.memberKind = e.copy->memberKind;
    entry.dateTime = e.copy->dateTime;
    std::swap(entry.keywords, e.copy->keywords);
    std::swap(entry.description, e.copy->description);
    freeFile(e.copy);
    catalog.currentFile = &entry;
}

} // namespace

void modifyFile(bool select, int position) {
    FileEdit e;
    if (select) {
        if (!chooseFile(e))
            return;
    } else {
        if (position < 1 || position > catalog.fileTable.count() || !catalog.currentVolume ||
            !catalog.currentSubdir)
            return;
        e.volume = catalog.currentVolume;
        e.subdir = catalog.currentSubdir;
        e.entry = catalog.fileTable[position];
        e.copy = newFileRec();
    }
    if (!e.isNew)
        takeFrom(*e.copy, *e.entry);
    if (select)
        showCopy(e);

    bool correct = editUntilCorrect(
        fileSteps(*e.copy),
        [&e] {
            viewFile(*e.subdir, *e.copy);
            showCopy(e);
        },
        [&e] { return typedName(e.copy->name.view()); });
    if (correct) {
        e.copy->state = Unchanged;
        e.volume->lastUpdated = nowPacked();
        shell.catalogChanged = true;
        if (e.isNew)
            commitNew(e);
        else
            commitChange(e);
    } else {
        freeFile(e.copy);
        catalog.currentFile = e.isNew ? nullptr : e.entry;
    }
    catalog.currentVolume = e.volume;
    catalog.currentSubdir = e.subdir;
}

} // namespace velkor
