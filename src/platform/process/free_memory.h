// How much memory the system can still give the program.
#pragma once

#include <string_view>

namespace velkor {

// The MemAvailable figure of /proc/meminfo text, in bytes; -1 when the text has none.
long long memAvailableFromMeminfo(std::string_view meminfo);

// Bytes the program could still allocate: MemAvailable of /proc/meminfo, else the free RAM
// that sysinfo reports; 0 when neither can be read.
long long availableMemoryBytes();

} // namespace velkor
