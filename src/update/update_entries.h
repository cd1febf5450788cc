// Update entries: reading a drive into the catalogue.
#pragma once

#include "update/drive_walk.h"

namespace velkor {

// Update entries: asks for a drive until ESC, reads its volume label (or asks for one), finds
// the volume in the catalogue or creates it, and reads the whole drive into it, merging
// each directory with what the catalogue holds; display shows the files of a directory
// merged or removed (see walkDrive). Leaves every state Unchanged, the volume's
// subdirectory chain and the VolumeTable sorted.
void updateEntries(const DirectoryDisplay& display);

} // namespace velkor
