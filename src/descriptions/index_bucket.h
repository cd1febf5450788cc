// The bucket of the description index a name falls in.
#pragma once

#include <string_view>

namespace velkor {

inline constexpr int IndexBuckets = 676;

// The bucket (0 to 676) of a name by its first two characters: AA is 1, AB 2, ZZ 676; a
// second character below "A" counts as the end of the previous letter (B1 with AZ in 26);
// a first character below "A", and "A" before a character below "A", give 0; a first
// character above "Z" gives 676. A missing character counts as a blank.
int indexBucket(std::string_view name);

} // namespace velkor
