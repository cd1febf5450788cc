// The free memory of the system, from /proc/meminfo or sysinfo.
#include "platform/process/free_memory.h"

#include <sys/sysinfo.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace velkor {

// Finds the figure in the text and turns KiB into bytes: "MemAvailable: 2048 kB" gives 2097152.
// availableMemoryBytes passes it the contents of /proc/meminfo and takes a negative result as the
// cue to ask sysinfo instead.
long long memAvailableFromMeminfo(std::string_view meminfo) {
    constexpr std::string_view key = "MemAvailable:";
    std::size_t at = 0;
    while ((at = meminfo.find(key, at)) != std::string_view::npos) {
        // The key counts only at the start of a line; a match inside another line is stepped over.
        if (at == 0 || meminfo[at - 1] == '\n')
            break;
        at += key.size();
    }
    if (at == std::string_view::npos)
        return -1;
    std::size_t i = at + key.size();
    while (i < meminfo.size() && (meminfo[i] == ' ' || meminfo[i] == '\t'))
        ++i;
    // A key without a number is treated like a missing key.
    if (i == meminfo.size() || !std::isdigit(static_cast<unsigned char>(meminfo[i])))
        return -1;
    long long kib = 0;
    // 17 digits of KiB are far beyond any machine; more would overflow the bytes.
    for (int digits = 0; i < meminfo.size() && std::isdigit(static_cast<unsigned char>(meminfo[i]));
         ++i, ++digits) {
        if (digits == 17)
            return -1;
        kib = kib * 10 + (meminfo[i] - '0');
    }
    return kib * 1024;
}

long long availableMemoryBytes() {
    std::ifstream in("/proc/meminfo");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        long long bytes = memAvailableFromMeminfo(text.str());
        if (bytes >= 0)
            return bytes;
    }
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0;
    // freeram is counted in units of mem_unit bytes; both are widened before multiplying.
    return static_cast<long long>(info.freeram) * static_cast<long long>(info.mem_unit);
}

} // namespace velkor
