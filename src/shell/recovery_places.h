// Where the recovery file of a catalogue goes when the catalogue's own folder does not take
// it: the user's state folder, then a private file in /tmp.
#pragma once

#include <string>

namespace velkor {

// The recovery file of besidePath (the recovery file's host path beside the catalogue) in
// the user's state folder: $XDG_STATE_HOME/velkor, else ~/.local/state/velkor, named after
// it and a hash of its whole path, so that catalogues of different folders never share one.
// Empty when neither variable names a folder.
std::string stateRecoveryPath(const std::string& besidePath);

// Makes the folders of path that are missing, private to the user; false when one cannot
// be made.
bool makeFoldersFor(const std::string& path);

// Creates a new private file (mode 0600, a name no other program can guess) in /tmp for the
// recovery file of besidePath; its descriptor, and its name in path. -1 when none was made.
int createPrivateRecoveryFile(const std::string& besidePath, std::string& path);

// The newest private recovery file of besidePath in /tmp that belongs to this user; empty
// when there is none.
std::string newestPrivateRecoveryFile(const std::string& besidePath);

} // namespace velkor
