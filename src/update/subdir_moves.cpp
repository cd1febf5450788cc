// Renaming the stored subtree of a folder whose short name shifted, before the walk reaches it.
#include "update/subdir_moves.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "catalog/catalog.h"
#include "catalog/long_name_store.h"

namespace velkor {

namespace {

constexpr std::size_t LongestPath = 67;

using Subtree = std::vector<std::pair<SubdirRec*, std::string>>; // record, path before

// Takes root and every record below it out of the index's paths and lists of children.
void takeSubtree(SubdirIndex& index, SubdirRec* root, Subtree& out) {
    out.clear();
    out.emplace_back(root, fullPath(*root));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::string path = out[i].second;
        if (SubdirRec** held = index.byPath.find(path); held && *held == out[i].first)
            index.byPath.erase(path);
        auto below = index.children.extract(path);
        if (below.empty())
            continue; // equal paths share one list: the first takes it
        for (SubdirRec* child : below.mapped())
            out.emplace_back(child, fullPath(*child));
    }
}

void setPath(SubdirRec* subdir, std::string_view path) {
    SubdirRec* current = catalog.currentSubdir;
    catalog.currentSubdir = subdir;
    setSubdirPath(path);
    catalog.currentSubdir = current;
}

// Gives the taken subtree the paths below now. A record whose path would grow past what a
// path holds is one the walk cannot enter either: it vanishes.
void placeSubtree(SubdirIndex& index, const Subtree& subtree, const std::string& now) {
    const std::string& was = subtree.front().second;
    for (auto& [subdir, path] : subtree) {
        std::string moved = now + path.substr(was.size());
        if (moved.size() > LongestPath) {
            index.vanished.insert(subdir);
            continue;
        }
        setPath(subdir, moved);
        if (subdir != subtree.front().first)
            index.children[parentPath(moved)].push_back(subdir);
        index.byPath.put(moved, subdir, false);
    }
    SubdirRec* root = subtree.front().first;
    const std::string name(longName(*root)); // the view ends with the change
    setLongName(*root, name);
    index.moved.insert(root);
}

} // namespace

void followMovedSubdirs(const std::string& parent, const std::vector<std::string>& pending,
                        std::size_t listedFrom, const LongNames& longNames, SubdirIndex& index) {
    const auto listedName = [&](const std::string& path) {
        auto it = longNames.subdirs.find(path);
        return it == longNames.subdirs.end() ? std::string_view() : std::string_view(it->second);
    };
    bool anyUnpaired = false;
    for (std::size_t i = listedFrom; i < pending.size() && !anyUnpaired; ++i) {
        const std::string_view name = listedName(pending[i]);
        if (name.empty())
            continue;
        const SubdirRec* stored = findSubdirByPath(index, pending[i]);
        anyUnpaired = !stored || longName(*stored) != name;
    }
    if (!anyUnpaired)
        return; // every long name listed is where the catalogue has it
    knowChildren(index);
    auto stored = index.children.find(parent);
    if (stored == index.children.end())
        return; // nothing stored here can move

    // The listed subdirectories by long name, and their long names by path: made only here,
    // as most directories return above.
    std::unordered_map<std::string_view, const std::string*> pathOf;
    std::unordered_map<std::string_view, std::string_view> longNameAt;
    for (std::size_t i = listedFrom; i < pending.size(); ++i) {
        const std::string_view name = listedName(pending[i]);
        longNameAt.emplace(pending[i], name);
        if (!name.empty())
            pathOf.emplace(name, &pending[i]);
    }

    std::vector<std::pair<SubdirRec*, const std::string*>> moves;
    std::unordered_set<std::string_view> targets;
    std::unordered_set<const SubdirRec*> movers;
    for (SubdirRec* subdir : stored->second) {
        std::string_view name = longName(*subdir);
        auto now = name.empty() || index.vanished.count(subdir) ? pathOf.end() : pathOf.find(name);
        if (now == pathOf.end() || targets.count(*now->second))
            continue;
        const std::string was = fullPath(*subdir);
        if (was == *now->second)
            continue;
        // A folder still at the old path is this one unless its long name says otherwise.
        if (auto there = longNameAt.find(was); there != longNameAt.end() && there->second.empty())
            continue;
        moves.emplace_back(subdir, now->second);
        targets.insert(*now->second);
        movers.insert(subdir);
    }
    if (moves.empty())
        return;

    // Those at the paths taken: their long names are gone from the drive, or they would move.
    std::vector<SubdirRec*> displaced;
    for (SubdirRec* subdir : stored->second)
        if (!movers.count(subdir) && targets.count(fullPath(*subdir)))
            displaced.push_back(subdir);
    Subtree subtree;
    for (SubdirRec* gone : displaced) {
        takeSubtree(index, gone, subtree);
        for (auto& [subdir, path] : subtree)
            index.vanished.insert(subdir);
    }
    std::erase_if(stored->second, [&](SubdirRec* s) { return index.vanished.count(s) > 0; });
    // All are taken out before any is placed: one may move to the path another leaves.
    std::vector<Subtree> subtrees(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i)
        takeSubtree(index, moves[i].first, subtrees[i]);
    for (std::size_t i = 0; i < moves.size(); ++i)
        placeSubtree(index, subtrees[i], *moves[i].second);
}

} // namespace velkor
