// Pairing the files just read with the stored ones by name, and the purge that follows.
#include "update/merge.h"

#include "base/options.h"
#include "catalog/catalog.h"
#include "catalog/chain_order.h"
#include "ui/frame.h"
#include "update/long_names.h"
#include "update/subdir_index.h"

namespace velkor {

namespace {

constexpr std::string_view VolumeMarker = "New-volume-marker";

void markWithMembers(FileRec* rec, ChangeState state) {
    rec->state = state;
    for (FileRec* m = rec->firstMember; m; m = m->next)
        m->state = state;
}

// A record new to the chain: a file gets its members read, and its long name as description
// when it has none; all of it is Added.
void markAdded(FileRec* rec, const MemberReader& readMembers, const LongNames* longNames) {
    if (rec->memberKind == NotMember) {
        readMembers(*rec); // one that cannot be read is added without members
        if (longNames && !rec->description)
            if (auto it = longNames->files.find(rec); it != longNames->files.end())
                rec->description = longNameDescription(it->second);
    }
    markWithMembers(rec, Added);
}

// Discards a new record once what it brought has been taken over.
void discard(FileRec* rec) {
    rec->next = nullptr;
    freeFile(rec);
}

bool anyMemberChanged(const FileRec* file) {
    for (const FileRec* m = file->firstMember; m; m = m->next)
        if (m->state != Unchanged)
            return true;
    return false;
}

void mergeChains(FileRec*& head, FileRec* newSide, SubdirRec& subdir,
                 const MemberReader& readMembers, const LongNames* longNames);

// The members of an old archive file merged with those read again into the new record; false
// when the file could not be read, and the stored members stay as they are.
bool readArchiveAgain(FileRec* old, FileRec* fresh, SubdirRec& subdir,
                      const MemberReader& readMembers) {
    if (!readMembers(*fresh))
        return false;
    FileRec* members = fresh->firstMember;
    fresh->firstMember = nullptr;
    mergeChains(old->firstMember, members, subdir, readMembers, nullptr);
    return true;
}

// One merge step on a pair of equal names. The new record is consumed and discarded.
void mergeSameName(FileRec* old, FileRec* fresh, SubdirRec& subdir,
                   const MemberReader& readMembers) {
    bool sameEntry = old->dateTime == fresh->dateTime && fileSize(*old) == fileSize(*fresh) &&
                     !(fresh->description && !old->description);
    if (sameEntry && options.alwaysUpdateArchiveContents && old->firstMember) {
        readArchiveAgain(old, fresh, subdir, readMembers);
        old->state = anyMemberChanged(old) ? Modified : Unchanged;
        if (old->state != Unchanged)
            subdir.state = Modified;
    } else if (sameEntry) {
        old->state = Unchanged;
    } else if (old->memberKind == NotMember && !readArchiveAgain(old, fresh, subdir, readMembers)) {
        // An archive that could not be read keeps its stored date, size and members, so
        // that the next update reads it again.
        old->state = Unchanged;
    } else {
        // Date and size are taken over only once the members are in: a reading that never
        // ends leaves the stored entry as it was.
        old->state = Modified;
        old->dateTime = fresh->dateTime;
        copyFileSize(*old, *fresh);
        if (!old->description) {
            old->description = fresh->description;
            fresh->description = nullptr;
        }
        subdir.state = Modified;
    }
    discard(fresh);
}

// Merges the sorted chain newSide into the stored chain at head, which ends as the merged
// chain; records only in the stored chain stay, marked Deleted, until the purge. The chain
// stays whole while it is merged (the merged part, then the rest of the stored one), so that
// a fatal end while members are read saves every stored entry, each once.
void mergeChains(FileRec*& head, FileRec* newSide, SubdirRec& subdir,
                 const MemberReader& readMembers, const LongNames* longNames) {
    FileRec** link = &head; // where the next record goes: *link is the first stored one left
    FileRec* fresh = newSide;
    while (*link || fresh) {
        FileRec* old = *link;
        auto order = old && fresh ? compareNames(old->name.view(), fresh->name.view())
                                  : std::strong_ordering::equal;
        // Members of one name from different paths pair by path, in the order they are sorted.
        if (old && fresh && order == 0 && fresh->memberKind != NotMember)
            order = compareLongNames(*old, *fresh);
        if (!old || (fresh && order > 0)) { // added (at the end, or before old)
            FileRec* rec = fresh;
            fresh = fresh->next;
            rec->next = nullptr;
            markAdded(rec, readMembers, longNames);
            rec->next = old;
            *link = rec;
            link = &rec->next;
            subdir.state = Modified;
        } else if (!fresh || order < 0) { // deleted: kept until the purge
            markWithMembers(old, Deleted);
            link = &old->next;
            subdir.state = Modified;
        } else {
            FileRec* pair = fresh;
            fresh = fresh->next;
            mergeSameName(old, pair, subdir, readMembers);
            link = &old->next;
        }
    }
}

// Steps 4 and 5: a directory the catalogue does not hold yet.
void newSubdirectory(const std::string& path, FileTable& table, SubdirIndex& subdirs,
                     const MemberReader& readMembers, const LongNames* longNames) {
    SubdirRec* tail = lastSubdir(subdirs);
    SubdirRec* subdir;
    if (tail && fullPath(*tail) == VolumeMarker) {
        subdir = tail;
        catalog.currentSubdir = subdir;
        freeDescription(subdir->description);
        freeKeywords(subdir->keywords);
        for (FileRec* f = subdir->firstFile; f;) {
            FileRec* next = f->next;
            freeFile(f);
            f = next;
        }
        subdir->description = nullptr;
        subdir->keywords = nullptr;
        subdir->firstFile = nullptr;
        subdir->next = nullptr;
        subdir->state = Added;
        setSubdirPath(path);
        subdirRenamed(subdirs, subdir, VolumeMarker);
    } else {
        SubdirRec*& link = tail ? tail->next : catalog.currentVolume->firstSubdir;
        createSubdir(link, path);
        subdir = catalog.currentSubdir;
        subdirAppended(subdirs, subdir);
    }
    if (longNames && !subdir->description)
        if (auto it = longNames->subdirs.find(path); it != longNames->subdirs.end())
            subdir->description = longNameDescription(it->second);
    const int n = table.count();
    subdir->firstFile = n ? table[1] : nullptr;
    for (int i = 1; i <= n; ++i) {
        FileRec* rec = table[i];
        rec->next = i < n ? table[i + 1] : nullptr;
        markAdded(rec, readMembers, longNames);
    }
}

} // namespace

void mergeDirectory(const std::string& path, FileTable& table, SubdirIndex& subdirs,
                    const MemberReader& readMembers, const LongNames* longNames) {
    showAtMiddle(2, "Sorting");
    sortTable(table, 1, table.count());
    showAtMiddle(2, "Merging");
    SubdirRec* subdir = findSubdirByPath(subdirs, path);
    if (!subdir) {
        newSubdirectory(path, table, subdirs, readMembers, longNames);
        table.clear(); // its records now belong to the chain
        return;
    }
    catalog.currentSubdir = subdir;
    subdir->state = Unchanged;
    const int n = table.count();
    for (int i = 1; i <= n; ++i)
        table[i]->next = i < n ? table[i + 1] : nullptr;
    mergeChains(subdir->firstFile, n ? table[1] : nullptr, *subdir, readMembers, longNames);
    table.clear(); // its records now belong to the chain or were freed
    catalog.currentSubdir = subdir;
}

void purgeDirectory() {
    SubdirRec* subdir = catalog.currentSubdir;
    if (!subdir)
        return;
    FileRec** link = &subdir->firstFile;
    while (FileRec* file = *link) {
        if (file->state == Deleted) {
            *link = file->next;
            freeFile(file);
            continue;
        }
        FileRec** memberLink = &file->firstMember;
        while (FileRec* member = *memberLink) {
            if (member->state == Deleted) {
                *memberLink = member->next;
                catalog.currentMember = member;
                freeMember();
                continue;
            }
            member->state = Unchanged;
            memberLink = &member->next;
        }
        file->state = Unchanged;
        link = &file->next;
    }
}

void markAllDeleted() {
    if (!catalog.currentSubdir)
        return;
    for (FileRec* f = catalog.currentSubdir->firstFile; f; f = f->next)
        markWithMembers(f, Deleted);
}

} // namespace velkor
