// Where the entry a catalogue cursor names stands in its working table.
#pragma once

namespace velkor {

// The position (1-based) of currentVolume in the VolumeTable, of currentSubdir in the
// SubdirTable and of currentFile in the FileTable, found by searching from position 1;
// 0 when the table does not hold it.
int currentVolumePosition();
int currentSubdirPosition();
int currentFilePosition();

} // namespace velkor
