// One reader per archive format. Each reads from the start of the archive, appends the
// members of its directory with newMember, perhaps reads comments, and returns: at its normal
// end, or at once after archiveReadError.
#pragma once

#include "catalog/records.h"

namespace velkor {

class ArchiveReading;

// ZIP: members from the central directory; the archive comment becomes the file's
// description.
void readZipDirectory(ArchiveReading& in);
// ARC (kind ArcMember) and PAK (kind PakMember): the chain of 29-byte headers; for PAK the
// comment records after the end mark.
void readArcDirectory(ArchiveReading& in, MemberKind kind);
// ZOO: the chain of directory entries, with the archive and entry comments.
void readZooDirectory(ArchiveReading& in);
// LZH: the sequence of member headers of levels 0, 1 and 2.
void readLzhDirectory(ArchiveReading& in);
// LBR: the directory of 32-byte entries at the start of the library.
void readLbrDirectory(ArchiveReading& in);

} // namespace velkor
