// Fuzzes the drive map parser: any text gives drives and warnings that fit their row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/drives/drive_map.h"

using namespace velkor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DriveMap map = parseDriveMap(std::string_view(reinterpret_cast<const char*>(data), size),
                                 "VELK.DRV", "/maps");
    for (const auto& w : map.warnings)
        if (w.size() > 76)
            std::abort();
    for (std::size_t i = 0; i < map.roots.size(); ++i)
        if (map.roots[i].empty() != (map.lines[i] == 0))
            std::abort();
    return 0;
}
