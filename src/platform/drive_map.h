// The drive map: which host directory each drive letter stands for.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

struct DriveMap {
    std::array<std::string, 26> roots; // host directory of A: to Z:, empty when unmapped
    std::vector<std::string> warnings; // one per line that could not be read
};

// The name of the drive map beside the option file: same base name, extension ".DRV".
std::string driveMapFileName(std::string_view optionFileName);

// Reads the text of a drive map named mapName: one "C: /path" a line, "#" starting a
// comment (at the start of a line or after a blank). A relative path is taken from
// mapFolder. Every other line gives a warning that names it and is ignored.
DriveMap parseDriveMap(std::string_view text, std::string_view mapName, std::string_view mapFolder);

// The map without a file: C: the root, D: the home directory, then E:, F:, ... the given
// mount points in sorted order, each once.
DriveMap defaultDriveMap(std::string_view home, std::vector<std::string> mediaMounts);

// The highest letter in use ('A' = 1), 0 when none is.
int highestMappedDrive(const DriveMap& map);

} // namespace velkor
