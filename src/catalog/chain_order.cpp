// Working tables filled from chains, sorted, and the chains relinked in table order.
#include "catalog/chain_order.h"

#include <algorithm>
#include <utility>

#include "catalog/catalog.h"
#include "catalog/long_name_store.h"
#include "catalog/name_order.h"

namespace velkor {

namespace {

// Makes the chain at head run through the table's entries in table order.
template <typename Rec> void relink(Rec*& head, RecordTable<Rec>& table) {
    const int n = table.count();
    head = n > 0 ? table[1] : nullptr;
    for (int k = 1; k < n; ++k)
        table[k]->next = table[k + 1];
    if (n > 0)
        table[n]->next = nullptr;
}

// Within each run of equal names in the sorted table, the order of the long names.
void orderEqualNames(FileTable& table, int n) {
    for (int start = 1; start < n;) {
        int end = start + 1;
        while (end <= n && compareNames(table[end]->name.view(), table[start]->name.view()) == 0)
            ++end;
        if (end - start > 1)
            std::stable_sort(
                &table[start], &table[start] + (end - start),
                [](const FileRec* a, const FileRec* b) { return compareLongNames(*a, *b) < 0; });
        start = end;
    }
}

void sortChain(FileRec*& head) {
    fillFileTable(head);
    const int n = catalog.fileTable.count();
    if (n < 2)
        return;
    sortTable(catalog.fileTable, 1, n);
    orderEqualNames(catalog.fileTable, n);
    relink(head, catalog.fileTable);
}

} // namespace

void fillFileTable(FileRec* first) {
    catalog.fileTable.clear();
    for (FileRec* rec = first; rec; rec = rec->next)
        catalog.fileTable.append(rec);
}

void sortSubdirs() {
    VolumeRec* volume = catalog.currentVolume;
    catalog.subdirTable.clear();
    if (!volume)
        return;
    for (SubdirRec* subdir = volume->firstSubdir; subdir; subdir = subdir->next)
        catalog.subdirTable.append(subdir);
    sortTable(catalog.subdirTable, 1, catalog.subdirTable.count());
    relink(volume->firstSubdir, catalog.subdirTable);
}

void resortFiles() {
    catalog.namesNeedResort = false;
    catalog.currentFile = nullptr;
    SubdirRec* subdir = catalog.currentSubdir;
    if (!subdir) {
        catalog.fileTable.clear();
        return;
    }
    sortChain(subdir->firstFile);
    for (FileRec* file = subdir->firstFile; file; file = file->next)
        if (file->firstMember)
            sortChain(file->firstMember);
}

void sortVolumes() {
    sortTable(catalog.volumeTable, 1, catalog.volumeTable.count());
}

void sortMembers(FileRec& archive) {
    FileTable& scratch = catalog.memberTable;
    scratch.clear();
    for (FileRec* member = archive.firstMember; member; member = member->next)
        scratch.append(member);
    // The members stand in the scratch range from its last position downwards in chain
    // order: the first member read is at the last position.
    const int n = scratch.count();
    for (int k = 1; k <= n / 2; ++k)
        std::swap(scratch[k], scratch[n + 1 - k]);
    sortTable(scratch, 1, n);
    orderEqualNames(scratch, n);
    relink(archive.firstMember, scratch);
}

std::strong_ordering compareLongNames(const FileRec& a, const FileRec& b) {
    std::string_view left = longName(a);
    if (left.empty())
        left = catalogName(a);
    std::string_view right = longName(b);
    if (right.empty())
        right = catalogName(b);
    return left.compare(right) <=> 0;
}

void clearMemberTable() {
    catalog.memberTable.clear();
}

} // namespace velkor
