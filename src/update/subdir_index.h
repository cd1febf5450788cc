// The subdirectories of the volume being updated, found by path without walking the chain.
#pragma once

#include <string_view>

namespace velkor {

struct SubdirRec;

// Indexes the subdirectory chain of currentVolume: for each full path, the first record of
// that path in chain order; and the chain's last record.
void buildSubdirIndex();

// The first subdirectory of currentVolume whose full path is path, or none; the same record
// as a walk of the chain from firstSubdir would find. Builds the index when it is not
// built for currentVolume.
SubdirRec* findSubdirByPath(std::string_view path);

// The last subdirectory of currentVolume's chain.
SubdirRec* lastSubdir();

// Records a subdirectory just linked at the end of the chain, or the marker just given its
// path (oldPath is the path it had).
void subdirAppended(SubdirRec* subdir);
void subdirRenamed(SubdirRec* subdir, std::string_view oldPath);

// Drops the index; the next lookup builds it again.
void forgetSubdirIndex();

} // namespace velkor
