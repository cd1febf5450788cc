// Stored subdirectories that keep their identity when their short name shifts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "update/long_names.h"
#include "update/subdir_index.h"

namespace velkor {

// The directory at parent was just listed and pushed its subdirectories onto pending from
// listedFrom on. A stored subdirectory of parent whose long name one of them has under
// another short name, while its own path is on the drive no more (or holds a subdirectory of
// another long name), takes that path, and its whole subtree the paths below it, so that the
// walk pairs them by path. A stored one that was at such a path and whose long name is gone
// vanishes: the end of the walk removes it. Costs the size of the subtrees moved.
void followMovedSubdirs(const std::string& parent, const std::vector<std::string>& pending,
                        std::size_t listedFrom, const LongNames& longNames, SubdirIndex& index);

} // namespace velkor
