// The records shown at browser positions: straight from the working tables, or through
// Find's result lists while catalog.showingFindResults is set.
#pragma once

#include "catalog/records.h"

namespace velkor {

// Each returns null when the position or a result's index names no table entry.
// The volume at volume-list position.
VolumeRec* volumeAt(int position);
// The subdirectory at subdirectory-list position, and the volume it belongs to
// (currentVolume outside Find results).
SubdirRec* subdirAt(int position);
VolumeRec* subdirVolumeAt(int position);
// The file or member at file-list position (the FileTable entry), and its volume and
// subdirectory (currentVolume and currentSubdir outside Find results).
FileRec* fileAt(int position);
VolumeRec* fileVolume(const FileRec& file);
SubdirRec* fileSubdir(const FileRec& file);
// The archive file of the member at file-list position: the FileTable entry at its
// archiveIndex in Find results, else the last file before it in the FileTable. Null for a
// file, or when the table names no archive that holds the member.
FileRec* memberArchive(int position);

} // namespace velkor
