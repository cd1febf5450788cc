// Update entries: reading a drive into the catalogue.
#pragma once

namespace velkor {

// Update entries: asks for a drive until ESC, reads its volume label (or asks for one), finds
// the volume in the catalogue or creates it, and reads the whole drive into it, merging
// each directory with what the catalogue holds. Leaves every state Unchanged, the volume's
// subdirectory chain and the VolumeTable sorted.
void updateEntries();

// Forgets the scan position and the subdirectory index, as before any update.
void resetUpdateState();

} // namespace velkor
