// The subdirectories of the volume being updated, found by path without walking the chain.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/path_table.h"

namespace velkor {

struct SubdirRec;
struct VolumeRec;

// Hashes a path held as a string or looked up as a view alike, so that a lookup makes no
// string of its path.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const {
        return std::hash<std::string_view>{}(path);
    }
};
template <typename T> using PathMap = std::unordered_map<std::string, T, PathHash, std::equal_to<>>;

// A path index over one volume's subdirectory chain, kept by the walk of one drive and up to
// date through the merge. An index of another volume than currentVolume (or of a chain whose
// first record changed) is built again at its next use.
struct SubdirIndex {
    VolumeRec* volume = nullptr;
    SubdirRec* first = nullptr;
    SubdirRec* last = nullptr;
    PathTable<SubdirRec*> byPath;
    // Every record of the chain by the path of its parent ("\\" for "\\DOS\\"), once
    // knowChildren made it: only a folder that moved needs it.
    PathMap<std::vector<SubdirRec*>> children;
    bool childrenKnown = false;
    // Stored subdirectories whose long name left their parent while another took their
    // path: no path finds them, and the end of the walk removes them whatever it read.
    std::unordered_set<const SubdirRec*> vanished;
    // Stored subdirectories given the short name their long name has now.
    std::unordered_set<const SubdirRec*> moved;
};

// The path of the directory holding the one at path ("\\DOS\\" for "\\DOS\\BIN\\"); empty for
// the root and for what is no path.
std::string parentPath(std::string_view path);

// Indexes the subdirectory chain of currentVolume: for each full path, the first record of
// that path in chain order (none that vanished), and the chain's last record.
void buildSubdirIndex(SubdirIndex& index);

// Indexes the records by parent too, in chain order, unless they are already.
void knowChildren(SubdirIndex& index);

// The first subdirectory of currentVolume whose full path is path, or none; the same record
// as a walk of the chain from firstSubdir would find.
SubdirRec* findSubdirByPath(SubdirIndex& index, std::string_view path);

// Prepares a findSubdirByPath of path that follows soon (the walk's next directory).
void expectSubdirPath(const SubdirIndex& index, std::string_view path);

// The last subdirectory of currentVolume's chain.
SubdirRec* lastSubdir(SubdirIndex& index);

// Records a subdirectory just linked at the end of the chain, or the marker just given its
// path (oldPath is the path it had).
void subdirAppended(SubdirIndex& index, SubdirRec* subdir);
void subdirRenamed(SubdirIndex& index, SubdirRec* subdir, std::string_view oldPath);

} // namespace velkor
