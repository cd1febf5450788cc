// The common frame of the archive readers: the reading in progress and the primitives every
// reader uses to read its archive's directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/short_string.h"

namespace velkor {

struct FileRec;

// The state of one reading, valid from readArchiveMembers until it returns.
struct ArchiveReading {
    ShortString<12> archiveName;  // the archive's name, blank-padded, used in messages
    std::int32_t archiveSize = 0; // the archive's size as its directory entry gave it
    FileRec* archive = nullptr;   // the archive's own record, owner of the members
};

extern ArchiveReading archiveReading;

// Opens the archive named by archiveReading (drive, ":", current path and name) and shows
// its name on middleRow + 1 and "Reading" on middleRow + 2; the read position is 0. An
// archive that cannot be opened ends the program through fatalError.
void openArchive();
// Reads n bytes at the read position into buffer (which holds at least n bytes); the
// position advances by what arrived. Fewer than n: archiveReadError and false.
bool readExact(void* buffer, std::size_t n);
// As readExact, but stores only the first keep bytes of the n read; for stretches (names,
// extra fields) longer than the reader's buffer.
bool readExactKeeping(void* buffer, std::size_t keep, std::size_t n);
// Reads up to n bytes into buffer and returns how many arrived; reports nothing.
std::size_t readAvailable(void* buffer, std::size_t n);
// Sets the read position. A position past the end (or below 0) is allowed: the next read
// delivers nothing.
void seekArchive(std::int64_t position);
// The read position.
std::int64_t archivePosition();
// The size of the open archive as the file holds it now.
std::int64_t archiveFileSize();
// Where the archive ends for the readers that compare positions with its size: archiveSize,
// or the file's own size when archiveSize is the largest size a directory entry can carry.
std::int64_t archiveEnd();
// Closes the archive; closing a closed archive does nothing.
void closeArchive();
// "Error reading " + archiveName with reportError, then closeArchive.
void archiveReadError();

// Appends a new member to the archive's chain (after currentMember, or as firstMember) and
// makes it currentMember: state Added, no description, keywords, members or next,
// volumeIndex 0. The reader sets name, dateTime, size and memberKind. Beyond the limit of
// members of one archive: archiveReadError and null.
FileRec* newMember();
// The most members one archive may have.
inline constexpr int maxArchiveMembers = 65535;

// Turns length bytes at position (at most 255 are read) into record's description: lines of
// 40 characters, the last padded with blanks, every code below 32 a blank. A record that has
// a description already keeps it. False when a read fails (the reader then stops).
bool readComment(std::int64_t position, std::size_t length, FileRec& record);

// The first 12 of the stored name bytes, padded with blanks to 12.
ShortString<12> memberNameFromCounted(const void* bytes, std::size_t count);
// The first 12 bytes of a 13-byte field; from its first byte 0 on, blanks.
ShortString<12> memberNameFromFixed(const void* field13);

// A member size as the catalogue keeps it: sizes above 2,147,483,647 are stored as that.
std::int32_t memberSize(std::uint64_t size);

// Test seams: reads the members of file from a host file, or from bytes in memory, instead
// of from the drive of the update run. Everything else is as readArchiveMembers does it.
void readArchiveMembersFromHost(FileRec& file, const std::string& hostPath);
void readArchiveMembersFromBytes(FileRec& file, std::string_view bytes);

// Bytes delivered by the archive files since the program started (or the last reset).
std::int64_t archiveBytesRead();
// Nothing open, no reading in progress, the byte count 0.
void resetArchiveReading();

} // namespace velkor
