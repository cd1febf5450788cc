// The depth-first walk of one drive into currentVolume, and the end pass after it.
#pragma once

#include <functional>

namespace velkor {

// Shows the files of currentSubdir as the merge or the end pass has marked them, and returns
// when the user is done with them. The browser above the update draws it.
using DirectoryDisplay = std::function<void()>;

// Reads every directory of the drive the user includes, merging each into currentVolume
// (shown with display when showFilesWhileReading is on), then removes the subdirectories that
// were not seen (showing their files as deleted with display) and sets every remaining
// subdirectory Unchanged. The subdirectories but the first must be marked Deleted (not seen)
// before. Esc typed between directories while no question is asked offers to stop: on Y the
// walk ends there, and the directories not reached keep what the catalogue holds.
void walkDrive(char drive, const DirectoryDisplay& display);

} // namespace velkor
