// Merging the directory just read into the catalogue, and clearing the marks after it.
#pragma once

#include <functional>
#include <string>

#include "catalog/tables.h"
#include "update/long_names.h"
#include "update/subdir_index.h"

namespace velkor {

struct FileRec;

// Reads the members of a file the merge adds or finds changed (a file just listed: name and
// size set, memberKind 0, no members): fills its member chain in name order and perhaps its
// description; a file that is no archive is left as it is. False when the file is an archive
// that could not be opened (reported): a stored entry of that name then stays as it was.
using MemberReader = std::function<bool(FileRec&)>;

// Sorts fresh (the new records of the directory at path, state Added, no members) and merges
// it into the subdirectory of currentVolume with that path, found through subdirs, creating
// it (or letting the root take over "New-volume-marker") when there is none. Marks every file and
// member Added, Deleted, Modified or Unchanged and the subdirectory Added, Modified or Unchanged;
// new and changed files get their members read by readMembers. The subdirectory's chain holds
// every stored record throughout, each once, so that a fatal end during the merge saves them
// all. Where both a stored file and a new one have long names they pair by long name, and the
// stored one takes the new one's name; a stored one without a long name pairs by name and
// takes the new one's long name. The subdirectory takes its long name from longNames. Nothing
// is described. fresh ends empty: its records are in the chain or freed. Leaves
// currentSubdir on the subdirectory.
void mergeDirectory(const std::string& path, FileTable& fresh, SubdirIndex& subdirs,
                    const MemberReader& readMembers, const LongNames* longNames = nullptr);

// Frees the files and members of currentSubdir marked Deleted and sets every other file and
// member back to Unchanged.
void purgeDirectory();

// Marks every file of currentSubdir and every member Deleted.
void markAllDeleted();

} // namespace velkor
