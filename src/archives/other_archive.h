// The archives of today beside the six of old: tar (every compression), 7z, RAR, CAB, cpio,
// ISO and xar, read through libarchive.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "catalog/records.h"

namespace velkor {

class ArchiveReading;

// Asked now and then while an archive is read; true stops the reading.
using StopCheck = std::function<bool()>;

// The most members one of these archives may have.
inline constexpr std::size_t MaxOtherArchiveMembers = 1000000;
// The most bytes a compressed stream may unpack to, whatever its size.
inline constexpr std::int64_t MaxDecompressed = std::int64_t{16} << 30;

// The kind of the members of a file with this host name (its long name: the extension
// decides, case-blind), or NotMember when it is none of these.
MemberKind otherArchiveKind(std::string_view hostName);

// How far the stream of an archive of archiveSize bytes may unpack: 64 times its size, at
// most MaxDecompressed.
std::int64_t decompressedBound(std::int64_t archiveSize);

enum class OtherArchiveEnd {
    Read,    // to its end; an archive whose directory is encrypted lists nothing
    Damaged, // archiveReadError was called: damage, or past a bound
    Stopped, // stopAsked said so; the members read so far stay
};

// Appends the regular files (and hard links) of the archive in `in` as members of kind:
// the short name of each path's last part, its uncompressed size and modification time (the
// archive's own date when it has none). Member data is stepped over through seeks wherever the
// format allows; a compressed stream is unpacked, at most to decompressedBound of the
// archive's size and MaxOtherArchiveMembers members. Never asks for a password. stopAsked may
// be empty.
OtherArchiveEnd readOtherArchive(ArchiveReading& in, MemberKind kind, const StopCheck& stopAsked);

} // namespace velkor
