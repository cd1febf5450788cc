// A path index over one volume's subdirectories, kept up to date by the merge.
#include "update/subdir_index.h"

#include "catalog/catalog.h"

namespace velkor {

namespace {

bool current(const SubdirIndex& index) {
    VolumeRec* v = catalog.currentVolume;
    return v && index.volume == v && index.first == v->firstSubdir;
}

void ensureBuilt(SubdirIndex& index) {
    if (!current(index))
        buildSubdirIndex(index);
}

} // namespace

void buildSubdirIndex(SubdirIndex& index) {
    index.byPath.clear();
    index.volume = catalog.currentVolume;
    index.first = index.last = nullptr;
    if (!index.volume)
        return;
    index.first = index.volume->firstSubdir;
    for (SubdirRec* s = index.first; s; s = s->next) {
        index.byPath.emplace(fullPath(*s), s); // keeps the first of equal paths
        index.last = s;
    }
}

SubdirRec* findSubdirByPath(SubdirIndex& index, std::string_view path) {
    ensureBuilt(index);
    auto it = index.byPath.find(std::string(path));
    return it == index.byPath.end() ? nullptr : it->second;
}

SubdirRec* lastSubdir(SubdirIndex& index) {
    ensureBuilt(index);
    while (index.last && index.last->next)
        index.last = index.last->next; // someone appended without telling
    return index.last;
}

void subdirAppended(SubdirIndex& index, SubdirRec* subdir) {
    ensureBuilt(index);
    index.byPath.emplace(fullPath(*subdir), subdir);
    index.last = subdir;
}

void subdirRenamed(SubdirIndex& index, SubdirRec* subdir, std::string_view oldPath) {
    ensureBuilt(index);
    auto it = index.byPath.find(std::string(oldPath));
    if (it != index.byPath.end() && it->second == subdir)
        index.byPath.erase(it);
    index.byPath.emplace(fullPath(*subdir), subdir);
}

} // namespace velkor
