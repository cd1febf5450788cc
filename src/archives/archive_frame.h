// The common frame of the archive readers: one reading in progress and the primitives every
// reader uses to read its archive's directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/short_string.h"

namespace velkor {

class ByteSource;
struct FileRec;

// The most members one archive of the six kinds may have.
inline constexpr int MaxArchiveMembers = 65535;

// One reading of an archive's directory, from its source into the archive's own record; it
// lives while readArchiveMembers runs. Once it has failed nothing more is read.
class ArchiveReading {
  public:
    // A reading of source for archive (a file just listed: size set, no members yet). The
    // read position is 0. newMember fails beyond memberLimit members.
    ArchiveReading(ByteSource& source, FileRec& archive,
                   std::size_t memberLimit = MaxArchiveMembers);

    // The archive's own record, owner of the members.
    FileRec& archive() const { return archive_; }
    // True once archiveReadError was called.
    bool failed() const { return failed_; }

    // Reads n bytes at the read position into buffer (which holds at least n bytes); the
    // position advances by what arrived. Fewer than n: archiveReadError and false.
    bool readExact(void* buffer, std::size_t n);
    // As readExact, but stores only the first keep bytes of the n read; for stretches (names,
    // extra fields) longer than the reader's buffer.
    bool readExactKeeping(void* buffer, std::size_t keep, std::size_t n);
    // Reads up to n bytes into buffer and returns how many arrived; fails nothing.
    std::size_t readAvailable(void* buffer, std::size_t n);
    // Sets the read position. A position past the end (or below 0) is allowed: the next read
    // delivers nothing.
    void seekArchive(std::int64_t position);
    // The read position.
    std::int64_t archivePosition() const { return position_; }
    // The size of the archive as its source holds it now.
    std::int64_t archiveFileSize() const;
    // Where the archive ends for the readers that compare positions with its size: the size
    // its directory entry gave, or the source's own size when that entry held the largest
    // size a directory entry can carry.
    std::int64_t archiveEnd() const;
    // The reading stops as damaged: it has failed, and reads deliver nothing from now on.
    void archiveReadError();

    // Appends a new member to the archive's chain (after the last one appended, or as
    // firstMember) and makes it currentMember: state Added, no description, keywords,
    // members or next, volumeIndex 0. The reader sets name, dateTime, size and memberKind.
    // Beyond the limit of members of one archive: archiveReadError and null.
    FileRec* newMember();
    // The member appended n-th (1 = the first), found in constant time, or null when fewer
    // were appended.
    FileRec* appendedMember(std::size_t n) const;

    // The work done so far: one step for each read, seek, member appended or looked up and
    // comment line. Readers do all their work through these primitives, so the steps show
    // whether a reading grows with the size of the directory alone.
    std::int64_t steps() const { return steps_; }

    // Turns length bytes at position (at most 255 are read) into record's description: lines
    // of 40 characters, the last padded with blanks, every code below 32 a blank. A record
    // that has a description already keeps it. False when a read fails (the reader then
    // stops).
    bool readComment(std::int64_t position, std::size_t length, FileRec& record);

  private:
    std::size_t readAt(std::int64_t position, void* buffer, std::size_t n);

    ByteSource& source_;
    FileRec& archive_;
    std::int64_t position_ = 0;
    std::vector<FileRec*> appended_; // in the order of the archive's directory
    std::size_t memberLimit_;
    mutable std::int64_t steps_ = 0;
    bool failed_ = false;
};

// The first 12 of the stored name bytes, padded with blanks to 12.
ShortString<12> memberNameFromCounted(const void* bytes, std::size_t count);
// The first 12 bytes of a 13-byte field; from its first byte 0 on, blanks.
ShortString<12> memberNameFromFixed(const void* field13);

// A member size as the catalogue keeps it: sizes above 2,147,483,647 are stored as that.
std::int32_t memberSize(std::uint64_t size);

} // namespace velkor
