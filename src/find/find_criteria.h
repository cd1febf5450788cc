// The searches of the Find Files menu. Each runs its own loop of prompt, search and result
// display until [ESC] at its prompt, keeping the last values it was given; a search stopped
// by a full result table ends the loop.
#pragma once

namespace velkor {

// A name pattern (wildcards * and ?) against volume names, subdirectory paths and file and
// member names.
void findByName();
// A keyword pattern against every keyword; an empty field runs findWithoutKeywords.
void findByKeyword();
// A pattern against the joined, upper-cased description; an empty field runs
// findWithoutDescriptions.
void findByDescription();
// Files and members whose size, and volumes whose used or free bytes, lie within two bounds.
void findBySize();
// Files and members whose date, and volumes whose last update, lie within two bounds.
void findByDate();
// Volumes of equal names, subdirectories of equal paths, files and members of equal names.
void findMultipleCopies();
// The search of findMultipleCopies without its display: the result lists and the FileTable
// hold the copies, each member after an entry for its archive. True when a full table
// stopped it.
bool collectMultipleCopies();
// Every entry without keywords, or without a description; the caller's prompt follows.
void findWithoutKeywords();
void findWithoutDescriptions();

} // namespace velkor
