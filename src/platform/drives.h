// The drive seam: drive letters mapped onto host directories.
#pragma once

// The number of logical drives: the highest drive letter in use ('A' = 1).
int driveCount();

#include <string>
#include <string_view>

// The host path of a file listed on a drive: drive letter, DOS path of its directory and its
// short name as listed. Empty when it cannot be found.
std::string hostPathOf(char drive, std::string_view dosPath, std::string_view shortName);
