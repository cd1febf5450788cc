// Where the drive scan is: the drive and the DOS path of the directory being read.
#pragma once

#include <string>
#include <string_view>

namespace velkor {

// The drive letter being read ('C') and the path of the current directory ("\", "\DOS\").
char scanDrive();
const std::string& scanPath();

// Set by the drive scan before each directory is read and merged.
void setScanPosition(char drive, std::string_view path);

// Back to drive C: and the root, as before any update.
void resetScanPosition();

} // namespace velkor
