// A path index over one volume's subdirectories, kept up to date by the merge.
#include "update/subdir_index.h"

#include <vector>

#include "catalog/catalog.h"

namespace velkor {

namespace {

// Answers path lookups from a table built over the current volume's subdirectory chain. Lookups
// and updates first check that volume and first record still match and rebuild if not; appended
// and renamed records are then patched in singly. The lists by parent are built on request,
// maintained from then on, and dropped by a rebuild.
bool current(const SubdirIndex& index) {
    VolumeRec* v = catalog.currentVolume;
    return v && index.volume == v && index.first == v->firstSubdir;
}

void ensureBuilt(SubdirIndex& index) {
    if (!current(index))
        buildSubdirIndex(index);
}

} // namespace

std::string parentPath(std::string_view path) {
    if (path.size() < 2 || path.back() != '\\')
        return {};
    // The search starts before the closing backslash: in "\DOS\BIN\" it runs back from index 7,
    // finds 4 and returns "\DOS\".
    std::size_t at = path.rfind('\\', path.size() - 2);
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

void buildSubdirIndex(SubdirIndex& index) {
    index.byPath.clear();
    index.children.clear();
    index.childrenKnown = false;
    index.volume = catalog.currentVolume;
    index.first = index.last = nullptr;
    if (!index.volume)
        return;
    index.first = index.volume->firstSubdir;
    for (SubdirRec* s = index.first; s; s = s->next) {
        std::string path = fullPath(*s);
        // A vanished record gets no path but still counts for last, since it remains linked in the
        // chain.
        if (!index.vanished.count(s))
            index.byPath.put(path, s, true); // keeps the first of equal paths
        index.last = s;
    }
}

void knowChildren(SubdirIndex& index) {
    ensureBuilt(index);
    if (index.childrenKnown)
        return;
    for (SubdirRec* s = index.first; s; s = s->next)
        if (std::string parent = parentPath(fullPath(*s)); !parent.empty())
            index.children[parent].push_back(s);
    index.childrenKnown = true;
}

SubdirRec* findSubdirByPath(SubdirIndex& index, std::string_view path) {
    ensureBuilt(index);
    SubdirRec** held = index.byPath.find(path);
    return held ? *held : nullptr;
}

void expectSubdirPath(const SubdirIndex& index, std::string_view path) {
    index.byPath.prefetch(path);
}

SubdirRec* lastSubdir(SubdirIndex& index) {
    ensureBuilt(index);
    while (index.last && index.last->next)
        index.last = index.last->next; // someone appended without telling
    return index.last;
}

void subdirAppended(SubdirIndex& index, SubdirRec* subdir) {
    // If this record is the chain's first, the rebuild here has already indexed it; the put below
    // then changes nothing, and childrenKnown is false, so it is not listed twice.
    ensureBuilt(index);
    std::string path = fullPath(*subdir);
    if (index.childrenKnown)
        if (std::string parent = parentPath(path); !parent.empty())
            index.children[parent].push_back(subdir);
    index.byPath.put(path, subdir, true);
    index.last = subdir;
}

void subdirRenamed(SubdirIndex& index, SubdirRec* subdir, std::string_view oldPath) {
    ensureBuilt(index);
    // Another record may hold the old path when two share it; its entry must stay.
    if (SubdirRec** held = index.byPath.find(oldPath); held && *held == subdir)
        index.byPath.erase(oldPath);
    std::string path = fullPath(*subdir);
    if (index.childrenKnown) {
        // Uses the old path, as the record is still listed under its former parent.
        if (auto was = index.children.find(parentPath(oldPath)); was != index.children.end())
            std::erase(was->second, subdir);
        if (std::string parent = parentPath(path); !parent.empty())
            index.children[parent].push_back(subdir);
    }
    index.byPath.put(path, subdir, true);
}

} // namespace velkor
