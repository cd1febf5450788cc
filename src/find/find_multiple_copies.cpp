// Finding the volumes, subdirectories, files and members that exist more than once.
#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/find_results.h"
#include "catalog/long_name_store.h"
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

// What makes two files copies: the long name where there is one (letters of either case
// alike), else the name, and the full size (two films past 2 GB differ).
struct CopyKey {
    std::string_view name;
    bool isLong = false;
    std::int64_t size = 0;
};

CopyKey copyKeyOf(const FileRec& entry) {
    std::string_view name = longName(entry);
    if (!name.empty())
        return {name, true, fileSize(entry)};
    return {trimmedRight(entry.name.view()), false, fileSize(entry)};
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Names compare byte by byte with ASCII letters upper-cased, as the catalogue's names are, so
// that a catalogue without long names keeps the order of its names; a long name and a short
// one meet when they are the same name.
int compareKeys(const CopyKey& a, const CopyKey& b) {
    const std::size_t n = std::min(a.name.size(), b.name.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(upperAscii(a.name[i]));
        const auto y = static_cast<unsigned char>(upperAscii(b.name[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.name.size() != b.name.size())
        return a.name.size() < b.name.size() ? -1 : 1;
    return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
}

// Keeps the runs of two or more equal keys of the FileTable (sorted by name), each member
// after an entry for its archive. collected is the table as it was filled, in which each
// member's archiveIndex names its archive.
void keepCopies(const std::vector<FileRec*>& collected) {
    FileTable& table = catalog.fileTable;
    const int b = table.count();
    // The keys are views into the records and the long-name store, which nothing changes
    // while Find runs; the stable sort keeps equal keys in the order of the name sort.
    std::vector<CopyKey> keys(static_cast<std::size_t>(b));
    std::vector<int> order(static_cast<std::size_t>(b));
    for (int k = 1; k <= b; ++k) {
        keys[static_cast<std::size_t>(k - 1)] = copyKeyOf(*table[k]);
        order[static_cast<std::size_t>(k - 1)] = k;
    }
    auto keyOf = [&](int k) -> const CopyKey& { return keys[static_cast<std::size_t>(k - 1)]; };
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return compareKeys(keyOf(x), keyOf(y)) < 0; });
    std::vector<FileRec*> kept;
    kept.reserve(static_cast<std::size_t>(b));
    std::size_t i = 0;
    while (i < order.size()) {
        std::size_t end = i + 1;
        while (end < order.size() && compareKeys(keyOf(order[i]), keyOf(order[end])) == 0)
            ++end;
        if (end - i < 2) {
            gotoXY(48, shell.middleRow);
            writeText(rightAligned(static_cast<long long>(order.size() - i), 5));
        }
        for (std::size_t k = i; end - i >= 2 && k < end; ++k) {
            FileRec* entry = table[order[k]];
            if (entry->memberKind != NotMember) {
                kept.push_back(collected[static_cast<std::size_t>(entry->archiveIndex - 1)]);
                entry->archiveIndex = static_cast<int>(kept.size());
            }
            kept.push_back(entry);
        }
        i = end;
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
    keepCopies(collected);
    return false;
}

void findMultipleCopies() {
    if (!collectMultipleCopies())
        showResults(AllResults);
}

} // namespace velkor
