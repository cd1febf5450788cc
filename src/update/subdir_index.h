// The subdirectories of the volume being updated, found by path without walking the chain.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace velkor {

struct SubdirRec;
struct VolumeRec;

// A path index over one volume's subdirectory chain, kept by the walk of one drive and up to
// date through the merge. An index of another volume than currentVolume (or of a chain whose
// first record changed) is built again at its next use.
struct SubdirIndex {
    VolumeRec* volume = nullptr;
    SubdirRec* first = nullptr;
    SubdirRec* last = nullptr;
    std::unordered_map<std::string, SubdirRec*> byPath;
};

// Indexes the subdirectory chain of currentVolume: for each full path, the first record of
// that path in chain order; and the chain's last record.
void buildSubdirIndex(SubdirIndex& index);

// The first subdirectory of currentVolume whose full path is path, or none; the same record
// as a walk of the chain from firstSubdir would find.
SubdirRec* findSubdirByPath(SubdirIndex& index, std::string_view path);

// The last subdirectory of currentVolume's chain.
SubdirRec* lastSubdir(SubdirIndex& index);

// Records a subdirectory just linked at the end of the chain, or the marker just given its
// path (oldPath is the path it had).
void subdirAppended(SubdirIndex& index, SubdirRec* subdir);
void subdirRenamed(SubdirIndex& index, SubdirRec* subdir, std::string_view oldPath);

} // namespace velkor
