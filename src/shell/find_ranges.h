// The ranges the command line's --size and --date take.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/packed_date_time.h"

namespace velkor {

// "MIN..MAX" in bytes, either side left out (0, and no limit), each a whole number with an
// optional K, M or G (1024, 1024 * 1024, 1024 * 1024 * 1024). Empty problem when it is one,
// else what is wrong with it.
std::string parseSizeRange(std::string_view text, std::int64_t& smallest, std::int64_t& largest);

// "FROM..TO" as ISO dates (YYYY-MM-DD), either side left out: from the start of FROM to the
// end of TO (23:59:58, the last time a packed date holds), 1980-01-01 and 2107-12-31 for a
// side left out. Empty problem when it is one.
std::string parseDateRange(std::string_view text, PackedDateTime& earliest, PackedDateTime& latest);

} // namespace velkor
