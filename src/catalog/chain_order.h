// Filling the working tables from chains and relinking chains in name order.
#pragma once

#include <compare>

#include "catalog/records.h"

namespace velkor {

// Makes the FileTable list the chain starting at first (a file or a member, or none) in
// chain order.
void fillFileTable(FileRec* first);

// Sorts the subdirectory chain of currentVolume by pathHead and relinks it in that order;
// the SubdirTable is left holding the sorted chain.
void sortSubdirs();

// Clears namesNeedResort; sorts the file chain of currentSubdir by name and relinks it, then
// does the same for the member chain of every file. Chains of one record are left as they
// are. Overwrites the FileTable; currentFile ends none.
void resortFiles();

// Sorts the whole VolumeTable by volume name.
void sortVolumes();

// Sorts the member chain of an archive file by name and relinks it (firstMember the first,
// the last member's next none). Works in the member scratch table of the catalogue, never in
// the FileTable, so it may run while a merge walks the FileTable.
void sortMembers(FileRec& archive);
// The order of two entries of equal name: by their long names (an entry without one by its
// catalogue name), byte by byte. Members of one archive such as src/MAIN.CPP and
// test/MAIN.CPP are told apart so; the chains are sorted by name and then by this.
std::strong_ordering compareLongNames(const FileRec& a, const FileRec& b);

// Empties the member scratch table.
void clearMemberTable();

} // namespace velkor
