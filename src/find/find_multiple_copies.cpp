// Finding the volumes, subdirectories, files and members that exist more than once.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <vector>

#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/find_results.h"
#include "find/find_criteria.h"
#include "find/find_matches.h"
#include "find/show_results.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace velkor {

namespace {

struct PlacedSubdir {
    SubdirRec* subdir;
    int volume;
    // The walk-order place of the next subdirectory with the same full path; -1 for none.
    int nextCopy = -1;
    // The first in walk order of two or more with the same full path.
    bool firstOfCopies = false;
};

std::string_view tailOf(const SubdirRec& s) {
    return s.pathTail ? s.pathTail->text.view() : std::string_view();
}

// The order of the full paths, without putting them together: a head shorter than 23
// characters has no tail after it.
std::strong_ordering comparePaths(const SubdirRec& a, const SubdirRec& b) {
    if (auto order = compareNames(a.pathHead.view(), b.pathHead.view()); order != 0)
        return order;
    return compareNames(tailOf(a), tailOf(b));
}

// Every subdirectory in walk order, each linked to its later copies. Sorting the places by
// path finds them in n log n, where comparing each with every later one would not.
std::vector<PlacedSubdir> placedSubdirs() {
    std::vector<PlacedSubdir> placed;
    for (int k = 1; k <= catalog.volumeTable.count(); ++k)
        for (SubdirRec* s = catalog.volumeTable[k]->firstSubdir; s; s = s->next)
            placed.push_back({s, k});
    std::vector<int> order(placed.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    auto at = [&](int i) -> const SubdirRec& {
        return *placed[static_cast<std::size_t>(i)].subdir;
    };
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        auto c = comparePaths(at(a), at(b));
        return c != 0 ? c < 0 : a < b;
    });
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (comparePaths(at(order[i - 1]), at(order[i])) != 0)
            continue;
        PlacedSubdir& earlier = placed[static_cast<std::size_t>(order[i - 1])];
        earlier.nextCopy = order[i];
        if (i == 1 || comparePaths(at(order[i - 2]), at(order[i - 1])) != 0)
            earlier.firstOfCopies = true;
    }
    return placed;
}

// A volume of the same name as the next one is added with it, unless it came in already as
// the second of the pair before.
void addVolumeCopies(int k) {
    const VolumeTable& volumes = catalog.volumeTable;
    if (k >= volumes.count() || volumes[k]->name != volumes[k + 1]->name)
        return;
    if (volumeResults.empty() || k == 1 || volumes[k - 1]->name != volumes[k]->name)
        addVolumeMatch(k);
    addVolumeMatch(k + 1);
}

// The first of a set of equal paths is added, then each of its copies; true when aborted.
bool addSubdirCopies(const std::vector<PlacedSubdir>& placed, const PlacedSubdir& s) {
    if (!s.firstOfCopies)
        return false;
    if (addSubdirMatch(*s.subdir, s.volume))
        return true;
    for (int t = s.nextCopy; t >= 0; t = placed[static_cast<std::size_t>(t)].nextCopy)
        if (addSubdirMatch(*placed[static_cast<std::size_t>(t)].subdir,
                           placed[static_cast<std::size_t>(t)].volume))
            return true;
    return false;
}

bool addEveryFile(SubdirRec& subdir, int volume) {
    for (FileRec* file = subdir.firstFile; file; file = file->next) {
        if (addFileMatch(*file, subdir, volume))
            return true;
        for (FileRec* member = file->firstMember; member; member = member->next)
            if (addMemberMatch(*file, *member, subdir, volume))
                return true;
    }
    return false;
}

// Step one: the volume and subdirectory copies, and every file and member into the
// FileTable. True when aborted.
bool collectEverything() {
    std::vector<PlacedSubdir> placed = placedSubdirs();
    std::size_t place = 0;
    const int volumes = catalog.volumeTable.count();
    for (int k = 1; k <= volumes; ++k) {
        showAtMiddle(2, catalog.volumeTable[k]->name.view());
        addVolumeCopies(k);
        for (; place < placed.size() && placed[place].volume == k; ++place) {
            SubdirRec& subdir = *placed[place].subdir;
            showAtMiddle(3, subdir.pathHead.view());
            if (addSubdirCopies(placed, placed[place]) || addEveryFile(subdir, k))
                return true;
        }
    }
    return false;
}

// Keeps the runs of two or more equal names of the sorted FileTable, each member after an
// entry for its archive. collected is the table as it was filled, in which each member's
// archiveIndex names its archive.
void keepEqualNames(const std::vector<FileRec*>& collected) {
    FileTable& table = catalog.fileTable;
    const int b = table.count();
    std::vector<FileRec*> kept;
    kept.reserve(static_cast<std::size_t>(b));
    int k = 1;
    while (k < b) {
        if (table[k]->name != table[k + 1]->name) {
            gotoXY(48, shell.middleRow);
            writeText(rightAligned(b - k, 5));
            ++k;
            continue;
        }
        do {
            FileRec* entry = table[k];
            if (entry->memberKind != NotMember) {
                kept.push_back(collected[static_cast<std::size_t>(entry->archiveIndex - 1)]);
                entry->archiveIndex = static_cast<int>(kept.size());
            }
            kept.push_back(entry);
            ++k;
        } while (k <= b && table[k]->name == table[k - 1]->name);
    }
    table.clear();
    for (FileRec* entry : kept)
        table.append(entry);
}

} // namespace

bool collectMultipleCopies() {
    startSearch("that have multiple copies in:");
    if (collectEverything())
        return true;
    showScreenMessage("Still searching");
    std::vector<FileRec*> collected(catalog.fileTable.begin(), catalog.fileTable.end());
    sortTable(catalog.fileTable, 1, catalog.fileTable.count());
    keepEqualNames(collected);
    return false;
}

void findMultipleCopies() {
    if (!collectMultipleCopies())
        showResults(AllResults);
}

} // namespace velkor
