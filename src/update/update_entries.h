// Update entries: reading a drive into the catalogue.
#pragma once

#include <string>

#include "catalog/records.h"
#include "update/drive_walk.h"

namespace velkor {

// Update entries: asks for a drive until ESC, reads its volume label (or asks for one), finds
// the volume in the catalogue or creates it, and reads the whole drive into it, merging
// each directory with what the catalogue holds; display shows the files of a directory
// merged or removed (see walkDrive). Leaves every state Unchanged, the volume's
// subdirectory chain and the VolumeTable sorted.
void updateEntries(const DirectoryDisplay& display);

// Reads the drive into the volume labelled label (11 characters, as the label question
// leaves it) with nothing asked: the volume is updated when the catalogue holds one of that
// label (replaced by a new one when replace is set, as [R]eplace does), else created; the
// walk goes by answers, display shows what the end pass removes. Leaves the same states and
// order as updateEntries.
void updateDriveVolume(char drive, const std::string& label, const DirectoryDisplay& display,
                       const WalkAnswers& answers, bool replace = false);

// True when volume was catalogued from another disk than the one of identity (the disk in
// the drive): both have an identity of the same kind (FAT, ISO, UUID) and they differ. A
// disk or volume without one, or with one of another kind, is never another.
bool isOtherDisk(const VolumeRec& volume, const std::string& identity);

// The volume labelled label (11 characters), or null.
const VolumeRec* catalogedVolume(const std::string& label);

} // namespace velkor
