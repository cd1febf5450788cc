// The files of the directory an update has just merged, shown in the file browser.
#pragma once

namespace velkor {

// Shows the files of currentSubdir in the file browser in their state colours until it is
// left with ESC; then resortFiles when namesNeedResort is set.
void displayDirectory();

} // namespace velkor
