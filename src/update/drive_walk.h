// The depth-first walk of one drive into currentVolume, and the end pass after it.
#pragma once

namespace velkor {

// Reads every directory of the drive the user includes, merging each into currentVolume,
// then removes the subdirectories that were not seen (showing their files as deleted) and
// sets every remaining subdirectory Unchanged. The subdirectories but the first must be
// marked Deleted (not seen) before.
void walkDrive(char drive);

} // namespace velkor
