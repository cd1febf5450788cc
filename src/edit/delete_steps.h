// The three deletions of the Delete dialogue and the positions it keeps between them.
#pragma once

namespace velkor {

// The cursor positions of the three selection lists, kept while the dialogue is open.
struct DeletePositions {
    int volume = 1;
    int subdir = 1;
    int file = 1;
};

// Each lets the user choose an entry with the browser (verb "DELETE"), confirms and removes
// it with everything below it; the positions follow the user's choices. False when the
// dialogue ends: Esc in a selection list, or the only subdirectory of a volume refused.
bool deleteFileEntry(DeletePositions& positions);
bool deleteSubdirEntry(DeletePositions& positions);
bool deleteVolumeEntry(DeletePositions& positions);

// Unlinks the entry at position of the FileTable, which selectFile filled from currentSubdir
// (each file followed by its members), from its chain; the entry is not freed. Returns the
// file position to keep: for a file that follows an archive with members, the position of
// the archive's first member; else position.
int unlinkFileAt(int position);

} // namespace velkor
