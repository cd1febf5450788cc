// Starting a search and collecting its matches into the result tables: the volume and
// subdirectory results, the SubdirTable and the FileTable.
#pragma once

#include <string_view>

#include "catalog/records.h"

namespace velkor {

// Empties the volume and subdirectory results, the SubdirTable and the FileTable, shows
// "Searching for things " + criterion with showScreenMessage and sets patternLength to the
// length of findPattern.
void startSearch(std::string_view criterion);

// Each add that returns true (aborted) found a table full at findCapacity: it has shown
// "Too many matches", on [ENTER] the results collected so far (all three lists), and the
// search must stop.

// Appends the volume at VolumeTable position volume to the volume results.
void addVolumeMatch(int volume);
// Appends the subdirectory to the SubdirTable and (its position, volume) to the subdirectory
// results.
bool addSubdirMatch(SubdirRec& subdir, int volume);
// Appends the file (or member) to the FileTable with its volumeIndex and subdirIndex, the
// subdirectory first to the SubdirTable unless it is the last entry there.
bool addFileMatch(FileRec& file, SubdirRec& subdir, int volume);
// Appends the member after an entry for its archive: the archive is added first unless it is
// already the last file (not member) of the FileTable. Sets the member's archiveIndex.
bool addMemberMatch(FileRec& archive, FileRec& member, SubdirRec& subdir, int volume);

} // namespace velkor
