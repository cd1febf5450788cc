// The dates of the entries of a listing, converted without the C library's lock for most.
#pragma once

#include <ctime>

#include "base/packed_date_time.h"

namespace velkor {

// What packedFileTime gives for t, through the local times of the quarter hours converted
// since forgetListedTimes on this thread. Each thread has its own.
PackedDateTime listedFileTime(std::time_t t);

// Forgets the quarter hours converted, so that a changed time zone is followed.
void forgetListedTimes();

} // namespace velkor
