// Creating and freeing catalogue records; every chain is walked in a loop, never recursively.
#include "catalog/record_operations.h"

#include "catalog/catalog.h"
#include "ui/dates.h"

namespace velkor {

namespace {

// Cursors are compared by address and cleared before the release, because the pool hands a
// released block out again first: a cursor left behind would soon name another record.
void forget(FileRec* rec) {
    if (catalog.currentFile == rec)
        catalog.currentFile = nullptr;
    if (catalog.currentMember == rec)
        catalog.currentMember = nullptr;
    releaseRecord(rec);
}

// A file or member with its description and keywords, not its members.
void freeFileAlone(FileRec* rec) {
    // Both chains go before the record, since releasing it ends its life and writes the pool's
    // free-list link into its storage.
    freeDescription(rec->description);
    freeKeywords(rec->keywords);
    forget(rec);
}

void freeSubdirRecord(SubdirRec* subdir) {
    FileRec* file = subdir->firstFile;
    while (file) {
        // The link is read before the file is freed; afterwards the block no longer holds it.
        FileRec* next = file->next;
        freeFile(file);
        file = next;
    }
    freeDescription(subdir->description);
    freeKeywords(subdir->keywords);
    releaseRecord(subdir->pathTail);
    if (catalog.currentSubdir == subdir)
        catalog.currentSubdir = nullptr;
    releaseRecord(subdir);
}

} // namespace

void createVolume(std::string_view label) {
    VolumeRec* volume = newVolumeRec();
    volume->name = padded<11>(label);
    volume->lastUpdated = nowPacked();
    catalog.volumeTable.append(volume);
    catalog.currentVolume = volume;
    createSubdir(volume->firstSubdir, "New-volume-marker");
}

void createSubdir(SubdirRec*& link, std::string_view path) {
    SubdirRec* subdir = newSubdirRec();
    subdir->state = Added;
    // setSubdirPath works on currentSubdir, so the cursor has to be set before the call below.
    catalog.currentSubdir = subdir;
    // The link is overwritten, not followed: pass an empty one, or the chain it held is lost.
    if (!path.empty())
        link = subdir;
    setSubdirPath(path);
}

void setSubdirPath(std::string_view path) {
    SubdirRec* subdir = catalog.currentSubdir;
    if (!subdir)
        return;
    // The path must not be a view into this tail's own text, which is gone before the new path is
    // copied.
    releaseRecord(subdir->pathTail);
    subdir->pathTail = nullptr;
    // A path of 70 characters is cut to 67: 23 go to pathHead and 44 fill the tail. One of exactly
    // 23 gets no tail.
    path = path.substr(0, 67);
    subdir->pathHead = path.substr(0, 23);
    if (path.size() > 23) {
        subdir->pathTail = newPathTail();
        subdir->pathTail->text = path.substr(23);
    }
}

std::string fullPath(const SubdirRec& subdir) {
    std::string path(subdir.pathHead.view());
    if (subdir.pathTail)
        path += subdir.pathTail->text.view();
    return path;
}

// The caller's own pointer to the first line is not cleared and must not be followed afterwards.
void freeDescription(DescLine* first) {
    while (first) {
        DescLine* next = first->next;
        if (catalog.currentDescLine == first)
            catalog.currentDescLine = nullptr;
        releaseRecord(first);
        first = next;
    }
}

void freeKeywords(KeywordRec* first) {
    while (first) {
        KeywordRec* next = first->next;
        if (catalog.currentKeyword == first)
            catalog.currentKeyword = nullptr;
        releaseRecord(first);
        first = next;
    }
}

// Records that stand before a cursor in its chain are not reached.
void freeChains() {
    freeKeywords(catalog.currentKeyword);
    freeDescription(catalog.currentDescLine);
    catalog.currentKeyword = nullptr;
    catalog.currentDescLine = nullptr;
}

void freeMember() {
    if (catalog.currentMember)
        freeFileAlone(catalog.currentMember);
}

void freeFile(FileRec* file) {
    if (!file)
        return;
    // One level is enough, as a member has no members of its own.
    FileRec* member = file->firstMember;
    while (member) {
        FileRec* next = member->next;
        freeFileAlone(member);
        member = next;
    }
    freeFileAlone(file);
}

void freeSubdir() {
    if (catalog.currentSubdir)
        freeSubdirRecord(catalog.currentSubdir);
}

void deleteVolume(int index) {
    if (index < 1 || index > catalog.volumeTable.count())
        return;
    VolumeRec* volume = catalog.volumeTable[index];
    // Whichever volume was current before, none is afterwards.
    catalog.currentVolume = volume;
    SubdirRec* subdir = volume->firstSubdir;
    while (subdir) {
        SubdirRec* next = subdir->next;
        freeSubdirRecord(subdir);
        subdir = next;
    }
    freeDescription(volume->description);
    freeKeywords(volume->keywords);
    releaseRecord(volume);
    catalog.currentVolume = nullptr;
    // Until this removal the table still holds the address of the released volume, so nothing may
    // read that entry in between.
    catalog.volumeTable.removeAt(index);
}

} // namespace velkor
