// The host's long names of subdirectories, files and members, kept beside their records.
#pragma once

#include <cstddef>
#include <string_view>

#include "catalog/records.h"

namespace velkor {

// A long name holds at most this many bytes; a longer one is cut.
inline constexpr std::size_t LongNameMaxBytes = 1023;

// The long name of a subdirectory (the last component of its path), a file or a member,
// as the filesystem or the archive gave it: UTF-8, or any bytes when it was not valid
// UTF-8. Empty when the entry has none. The view stays valid until the next change of any
// long name.
std::string_view longName(const FileRec& entry);
std::string_view longName(const SubdirRec& subdir);

// Gives the entry its long name, cut to LongNameMaxBytes. An empty name, or one that is
// the entry's catalogue name in another case (the file's name, the last component of the
// subdirectory's path), leaves it with none: so set the name or the path first. Only
// records from newFileRec and newSubdirRec can have one (others are left without); freeing
// one through releaseRecord drops its long name. Not for use from more than one thread at
// a time.
void setLongName(FileRec& entry, std::string_view name);
void setLongName(SubdirRec& subdir, std::string_view name);
// Drops the record's long name, if any (releaseRecord does this).
void clearLongName(const FileRec* entry);
void clearLongName(const SubdirRec* subdir);

// True when the long name is the catalogue name in another case (ASCII letters compared
// case-blind, every other byte as it is): such a long name is not kept.
bool sameNameInAnotherCase(std::string_view longName, std::string_view catalogName);
// The catalogue name a long name of the entry is compared with: the file's name without
// its padding, the last component of the subdirectory's path.
std::string_view catalogName(const FileRec& entry);
std::string catalogName(const SubdirRec& subdir);

// How many records have a long name, and the bytes the store holds for them (names and
// the table that finds them), for the benchmarks.
std::size_t longNameCount();
std::size_t longNameStoreBytes();

} // namespace velkor
