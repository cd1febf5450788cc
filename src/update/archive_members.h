// The members of the archive files the update finds, read with the update's progress texts.
#pragma once

namespace velkor {

class ByteSource;
struct FileRec;
struct ScanPosition;

// Reads the members of file (just listed: name and size set, memberKind 0, no members) from
// source when its name shows an archive kind whose listing is on: shows its name on middleRow
// + 1 and "Reading" on middleRow + 2, reports a damaged archive with "Error reading " and the
// name, and shows "Merging" when members came out. Any other file is left as it is.
void readArchive(FileRec& file, ByteSource& source);

// The same for file as it lies in the directory at position of the drive. An archive that
// cannot be opened (no permission, gone, no plain file) is reported as "Error reading " and
// its name and keeps no members: false. True for every other file.
bool readArchiveOnDrive(FileRec& file, const ScanPosition& position);

} // namespace velkor
