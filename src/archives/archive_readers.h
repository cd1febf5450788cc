// One reader per archive format. Each opens the archive (openArchive), appends the members
// of its directory with newMember, perhaps reads comments, and closes it: at its normal end
// itself, on a read failure through archiveReadError.
#pragma once

#include "catalog/records.h"

namespace velkor {

// ZIP: members from the central directory; the archive comment becomes the file's
// description.
void readZipDirectory();
// ARC (kind ArcMember) and PAK (kind PakMember): the chain of 29-byte headers; for PAK the
// comment records after the end mark.
void readArcDirectory(MemberKind kind);
// ZOO: the chain of directory entries, with the archive and entry comments.
void readZooDirectory();
// LZH: the sequence of member headers of levels 0, 1 and 2.
void readLzhDirectory();
// LBR: the directory of 32-byte entries at the start of the library.
void readLbrDirectory();

} // namespace velkor
