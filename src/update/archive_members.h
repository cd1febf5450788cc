// The members of the archive files the update finds, read with the update's progress texts.
#pragma once

#include <string_view>

#include "archives/archive_contents.h"

namespace velkor {

struct FileRec;
struct ScanPosition;

// Reads the members of file (just listed: name and size set, memberKind 0, no members) from
// source when its name shows an archive kind whose listing is on: shows its name on middleRow
// + 1 and "Reading" on middleRow + 2, reports a damaged archive with "Error reading " and the
// name, and shows "Merging" when members came out. Any other file is left as it is. hostName
// is the file's long name (empty: its catalogue name); stopAsked is asked now and then during
// a long reading. The status the reading ended with.
ArchiveStatus readArchive(FileRec& file, ByteSource& source, std::string_view hostName = {},
                          const StopCheck& stopAsked = {});

// The same for file as it lies in the directory at position of the drive. An archive that
// cannot be opened (no permission, gone, no plain file) is reported as "Error reading " and
// its name and keeps no members: false; so is a reading that stopAsked stopped, which keeps
// the members read before. True for every other file.
bool readArchiveOnDrive(FileRec& file, const ScanPosition& position, std::string_view hostName = {},
                        const StopCheck& stopAsked = {});

} // namespace velkor
