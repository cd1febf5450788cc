// The records of the catalogue file: writing the catalogue as records, and reading records
// back into it.
#pragma once

#include <cstddef>

namespace velkor {

// At most this many keywords go into one "T" record: 25 whole keywords of 10 characters.
inline constexpr int keywordsPerRecord = 25;

// Writes every volume of the VolumeTable, with everything below it, to the file fd in the
// catalogue's order, through a buffer. Shows each volume's name on middleRow + 1 and each
// subdirectory's path on middleRow + 2 while it is written. Reads the catalogue only; the
// cursors are left alone. False when a write failed (the file is then incomplete).
bool writeCatalogRecords(int fd);

// Reads records from the file fd until its end, appending the volumes read to the
// VolumeTable (the caller has emptied it), every state Unchanged. Shows each volume's name
// and each path as writeCatalogRecords does. A record cut short by the end of the file is
// dropped; records out of order are skipped; a volume left without a subdirectory gets the
// root "\". Leaves currentVolume, currentSubdir, currentFile and currentMember on the last
// records read. False when reading failed before the end of the file; what was read until
// then stays.
bool readCatalogRecords(int fd);

} // namespace velkor
