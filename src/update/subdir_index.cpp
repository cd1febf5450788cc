// A path pathIndex over one volume's subdirectories, kept up to date by the merge.
#include "update/subdir_index.h"

#include <string>
#include <unordered_map>

#include "catalog/catalog.h"

namespace velkor {

namespace {

struct SubdirIndex {
    VolumeRec* volume = nullptr;
    SubdirRec* first = nullptr;
    SubdirRec* last = nullptr;
    std::unordered_map<std::string, SubdirRec*> byPath;
};

SubdirIndex pathIndex;

bool current() {
    VolumeRec* v = catalog.currentVolume;
    return v && pathIndex.volume == v && pathIndex.first == v->firstSubdir;
}

void ensureBuilt() {
    if (!current())
        buildSubdirIndex();
}

} // namespace

void buildSubdirIndex() {
    pathIndex.byPath.clear();
    pathIndex.volume = catalog.currentVolume;
    pathIndex.first = pathIndex.last = nullptr;
    if (!pathIndex.volume)
        return;
    pathIndex.first = pathIndex.volume->firstSubdir;
    for (SubdirRec* s = pathIndex.first; s; s = s->next) {
        pathIndex.byPath.emplace(fullPath(*s), s); // keeps the first of equal paths
        pathIndex.last = s;
    }
}

SubdirRec* findSubdirByPath(std::string_view path) {
    ensureBuilt();
    auto it = pathIndex.byPath.find(std::string(path));
    return it == pathIndex.byPath.end() ? nullptr : it->second;
}

SubdirRec* lastSubdir() {
    ensureBuilt();
    while (pathIndex.last && pathIndex.last->next)
        pathIndex.last = pathIndex.last->next; // someone appended without telling
    return pathIndex.last;
}

void subdirAppended(SubdirRec* subdir) {
    ensureBuilt();
    pathIndex.byPath.emplace(fullPath(*subdir), subdir);
    pathIndex.last = subdir;
}

void subdirRenamed(SubdirRec* subdir, std::string_view oldPath) {
    ensureBuilt();
    auto it = pathIndex.byPath.find(std::string(oldPath));
    if (it != pathIndex.byPath.end() && it->second == subdir)
        pathIndex.byPath.erase(it);
    pathIndex.byPath.emplace(fullPath(*subdir), subdir);
}

void forgetSubdirIndex() {
    pathIndex = SubdirIndex();
}

} // namespace velkor
