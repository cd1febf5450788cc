// Local times of a listing's entries, by the quarter hour. Every offset from UTC that a time
// zone has used since 1980 is a whole number of quarter hours and changes only at such a
// quarter, so within one quarter hour of UTC local time runs on with the seconds. localtime_r
// takes a lock of the C library on every call, which the threads of a drive read would queue
// for; the files of one folder mostly share a few quarters.
#include "platform/drives/listed_times.h"

#include <algorithm>
#include <cstddef>

#include "platform/drives/drive_listing.h"

namespace velkor {

namespace {

constexpr std::time_t Quarter = 15 * 60;
constexpr std::size_t Remembered = 64;

struct KnownQuarter {
    std::time_t quarter = -1;
    std::tm start{};
};

thread_local KnownQuarter known[Remembered];

PackedDateTime packedParts(const std::tm& tm) {
    if (tm.tm_year < 80)
        return packDateTime(DateTimeParts{1980, 1, 1, 0, 0, 0});
    if (tm.tm_year > 207)
        return packDateTime(DateTimeParts{2107, 12, 31, 23, 59, 58});
    return packDateTime(DateTimeParts{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                      tm.tm_min, std::min(tm.tm_sec, 59)});
}

} // namespace

void forgetListedTimes() {
    for (KnownQuarter& k : known)
        k.quarter = -1;
}

PackedDateTime listedFileTime(std::time_t t) {
    if (t < 0)
        return packedFileTime(t);
    const std::time_t quarter = t / Quarter;
    KnownQuarter& k = known[static_cast<std::size_t>(quarter) % Remembered];
    if (k.quarter != quarter) {
        std::time_t start = quarter * Quarter;
        if (!localtime_r(&start, &k.start))
            return packedFileTime(t);
        k.quarter = quarter;
    }
    if (k.start.tm_sec != 0 || k.start.tm_min % 15 != 0)
        return packedFileTime(t); // an offset of odd minutes: no quarter to go by
    const int into = static_cast<int>(t - quarter * Quarter);
    std::tm tm = k.start;
    tm.tm_min += into / 60;
    tm.tm_sec += into % 60;
    return packedParts(tm);
}

} // namespace velkor
