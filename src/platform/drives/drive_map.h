// The drive map: which host directory each drive letter stands for.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

struct DriveMap {
    std::array<std::string, 26> roots;  // host directory or image of A: to Z:, empty when unmapped
    std::array<std::string, 26> labels; // the label the map gives, as written; else empty
    std::array<int, 26> lines{};        // the line of the map that gave the drive; 0 for none
    std::vector<std::string> warnings;  // the lines that could not be read, named
};

// A drive map longer than this is not read.
inline constexpr std::size_t LargestDriveMap = 1 << 20;

// The name of the drive map beside the option file: same base name, extension ".DRV".
std::string driveMapFileName(std::string_view optionFileName);

// Reads the text of a drive map named mapName: one "C: /path" a line (the blank after the
// colon may be missing), optionally followed by " = LABEL" (kept as written; the drive
// shows it in the listing form of labels); "#" starts a comment (at the start of a line or after a
// blank). A relative path is taken from mapFolder. A letter given again is named in a warning and
// the first line for it holds. Every other line is ignored with a warning that names it; past five
// such lines one warning names the first three and how many there are in all.
DriveMap parseDriveMap(std::string_view text, std::string_view mapName, std::string_view mapFolder);

// The map without a file: C: the root, D: the home directory, then E:, F:, ... the given
// mount points in sorted order, each once.
DriveMap defaultDriveMap(std::string_view home, std::vector<std::string> mediaMounts);

// The highest letter in use ('A' = 1), 0 when none is.
int highestMappedDrive(const DriveMap& map);

} // namespace velkor
