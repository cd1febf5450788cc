// The recovery file: the catalogue written where it can be when the program must end
// without asking, found again at the next start, and removed once its catalogue is saved.
#pragma once

#include <string>

namespace velkor {

// The host path of the recovery file beside catalogFileName (recoveryNameFor).
std::string recoveryHostPath();

// Writes the whole catalogue to the recovery file of catalogFileName, showing nothing and
// asking nothing: for an end that cannot ask. Beside the catalogue file when its folder
// takes it, else in the user's state folder, else in a private file in /tmp; place gets the
// host path written. False when no place took it (an old recovery file, if any, is kept).
bool writeRecoveryFile(std::string* place = nullptr);

// The host path of the recovery file of catalogFileName that is newer than the catalogue
// file (or whose catalogue file is missing), looked for in the places writeRecoveryFile
// tries; empty when there is none.
std::string foundRecoveryFile();

// The notice for the recovery file foundRecoveryFile finds; empty when there is none.
std::string recoveryFileNotice();

// Tells that the file hostPath was read as a catalogue, while catalogFileName was
// catalogName: when it is the recovery file found for that name, catalogFileName becomes
// catalogName again (so that the next save offers it), and the recovery file is removed
// once a save to that catalogue file succeeds.
void recoveryFileRead(const std::string& hostPath, const std::string& catalogName);

// Tells that a save to hostPath succeeded: when it is the catalogue file of the recovery
// file read, that is removed.
void catalogueSaved(const std::string& hostPath);

// Forgets the recovery file read.
void resetRecoveryFile();

} // namespace velkor
