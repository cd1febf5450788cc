// Merging the directory just read into the catalogue, showing it, and clearing the marks.
#pragma once

namespace velkor {

struct FileRec;

// Sorts the FileTable (the new records of the directory at scanPath(), state Added, no
// members) and merges it into the subdirectory of currentVolume with that path, creating it
// (or letting the root take over "New-volume-marker") when there is none. Marks every file
// and member Added, Deleted, Modified or Unchanged and the subdirectory Added, Modified or
// Unchanged; new and changed archive files get their members read. The FileTable ends
// empty: its records are in the chain or freed. Leaves currentSubdir on the subdirectory.
void mergeDirectory();

// Shows the files of currentSubdir in the file browser in their state colours until it is
// left with ESC; then resortFiles when namesNeedResort is set.
void displayDirectory();

// Frees the files and members of currentSubdir marked Deleted and sets every other file and
// member back to Unchanged.
void purgeDirectory();

// The reader of archive members the merge calls: readArchiveMembers unless a test puts a
// stand-in of its own (nullptr puts readArchiveMembers back).
using ArchiveReader = void (*)(FileRec&);
void setArchiveReader(ArchiveReader reader);

// Marks every file of currentSubdir and every member Deleted.
void markAllDeleted();

} // namespace velkor
