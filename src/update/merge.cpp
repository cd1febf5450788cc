// Pairing the files just read with the stored ones by name, and the purge that follows.
#include "update/merge.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/options.h"
#include "catalog/catalog.h"
#include "catalog/chain_order.h"
#include "catalog/long_name_store.h"
#include "catalog/name_order.h"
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

// A record new to the chain: a file gets its members read; all of it is Added. Its long
// name is in its own record already: the description stays the user's to write.
void markAdded(FileRec* rec, const MemberReader& readMembers) {
    if (rec->memberKind == NotMember)
        readMembers(*rec); // one that cannot be read is added without members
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
                 const MemberReader& readMembers);

// The members of an old archive file merged with those read again into the new record; false
// when the file could not be read, and the stored members stay as they are.
bool readArchiveAgain(FileRec* old, FileRec* fresh, SubdirRec& subdir,
                      const MemberReader& readMembers) {
    if (!readMembers(*fresh))
        return false;
    FileRec* members = fresh->firstMember;
    fresh->firstMember = nullptr;
    mergeChains(old->firstMember, members, subdir, readMembers);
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

// Which stored record each new one is, where the names alone would not say it rightly:
// records that both have a long name are the same entry when their long names are equal,
// whatever their names; a stored record without one (saved before long names were kept, or
// needing none) is the new record of its name. A stored record whose long name no new
// record has is paired with none, even when its name was given to another file since.
struct Pairing {
    std::unordered_map<const FileRec*, FileRec*> storedOf; // new record -> stored record
    std::unordered_set<const FileRec*> renamed;            // stored records given new names
};

bool anyLongName(const FileRec* chain) {
    if (longNameCount() == 0)
        return false;
    for (; chain; chain = chain->next)
        if (!longName(*chain).empty())
            return true;
    return false;
}

Pairing pairByIdentity(FileRec* head, const FileRec* newSide) {
    // The views point into the long-name store and the records: nothing changes either
    // until the pairs are known.
    std::unordered_map<std::string_view, FileRec*> byLongName;
    std::unordered_map<std::string_view, FileRec*> byName; // those without a long name
    for (FileRec* old = head; old; old = old->next) {
        std::string_view name = longName(*old);
        if (name.empty())
            byName.emplace(old->name.view(), old);
        else
            byLongName.emplace(name, old);
    }
    Pairing pairing;
    for (const FileRec* fresh = newSide; fresh; fresh = fresh->next) {
        std::string_view name = longName(*fresh);
        if (!name.empty())
            if (auto it = byLongName.find(name); it != byLongName.end()) {
                pairing.storedOf.emplace(fresh, it->second);
                continue;
            }
        if (auto it = byName.find(fresh->name.view()); it != byName.end())
            pairing.storedOf.emplace(fresh, it->second);
    }
    return pairing;
}

// Gives each stored record paired under another name the new record's name and sorts the
// stored chain again, so that every pair meets in the walk by name below.
void renamePaired(FileRec*& head, Pairing& pairing) {
    for (auto [fresh, old] : pairing.storedOf)
        if (old->name.view() != fresh->name.view()) {
            old->name = fresh->name;
            pairing.renamed.insert(old);
        }
    if (pairing.renamed.empty())
        return;
    FileTable table;
    for (FileRec* old = head; old; old = old->next)
        table.append(old);
    sortTable(table, 1, table.count());
    const int n = table.count();
    for (int i = 1; i <= n; ++i)
        table[i]->next = i < n ? table[i + 1] : nullptr;
    head = table[1];
}

// True when the stored record and the new one of the same name are one entry.
bool samePair(const Pairing* pairing, const FileRec* old, const FileRec* fresh) {
    if (!pairing)
        return true;
    auto it = pairing->storedOf.find(fresh);
    return it != pairing->storedOf.end() && it->second == old;
}

// Merges the sorted chain newSide into the stored chain at head, which ends as the merged
// chain; records only in the stored chain stay, marked Deleted, until the purge. The chain
// stays whole while it is merged (the merged part, then the rest of the stored one), so that
// a fatal end while members are read saves every stored entry, each once. Where long names
// are known, a pair is one by identity (pairByIdentity); without them, by name alone.
void mergeChains(FileRec*& head, FileRec* newSide, SubdirRec& subdir,
                 const MemberReader& readMembers) {
    Pairing identities;
    const Pairing* pairing = nullptr;
    if (anyLongName(head) || anyLongName(newSide)) {
        identities = pairByIdentity(head, newSide);
        renamePaired(head, identities);
        pairing = &identities;
    }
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
            markAdded(rec, readMembers);
            rec->next = old;
            *link = rec;
            link = &rec->next;
            subdir.state = Modified;
        } else if (!fresh || order < 0 || !samePair(pairing, old, fresh)) {
            markWithMembers(old, Deleted); // kept until the purge
            link = &old->next;
            subdir.state = Modified;
        } else {
            FileRec* pair = fresh;
            fresh = fresh->next;
            setLongName(*old, longName(*pair)); // before the new record goes with its own
            mergeSameName(old, pair, subdir, readMembers);
            if (pairing && pairing->renamed.count(old)) {
                if (old->state == Unchanged)
                    old->state = Modified;
                subdir.state = Modified;
            }
            link = &old->next;
        }
    }
}

// The directory's own long name, as the listing of its parent gave it: none when its host
// name is its catalogue name.
void takeLongName(SubdirRec& subdir, const std::string& path, const LongNames* longNames) {
    if (!longNames)
        return;
    auto it = longNames->subdirs.find(path);
    setLongName(subdir, it == longNames->subdirs.end() ? std::string_view() : it->second);
}

// Steps 4 and 5: a directory the catalogue does not hold yet.
void newSubdirectory(const std::string& path, FileTable& table, SubdirIndex& subdirs,
                     const MemberReader& readMembers, const LongNames* longNames) {
    SubdirRec* tail = lastSubdir(subdirs);
    SubdirRec* subdir;
    // The marker is shorter than a path's head: a tail with a longer path is not it.
    static_assert(VolumeMarker.size() <= decltype(SubdirRec::pathHead)::capacity);
    if (tail && !tail->pathTail && tail->pathHead.view() == VolumeMarker) {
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
    takeLongName(*subdir, path, longNames);
    const int n = table.count();
    subdir->firstFile = n ? table[1] : nullptr;
    for (int i = 1; i <= n; ++i) {
        FileRec* rec = table[i];
        rec->next = i < n ? table[i + 1] : nullptr;
        markAdded(rec, readMembers);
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
    takeLongName(*subdir, path, longNames);
    const int n = table.count();
    for (int i = 1; i <= n; ++i)
        table[i]->next = i < n ? table[i + 1] : nullptr;
    mergeChains(subdir->firstFile, n ? table[1] : nullptr, *subdir, readMembers);
    if (subdirs.moved.count(subdir))
        subdir->state = Modified; // renamed to the short name its long name has now
    table.clear();                // its records now belong to the chain or were freed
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
