// Extension records of the catalogue file: what the six records V, S, F, A, D and T cannot
// hold, in bytes that a reader of those six alone passes over. A record is "x", one
// lowercase kind letter, the payload as pairs of lowercase hexadecimal digits, and ".". It
// belongs to the latest V, S, F or A record and follows that record's D and T records.
#pragma once

#include <string_view>

#include "catalog/catalog_file_stream.h"
#include "catalog/records.h"

namespace velkor {

inline constexpr char ExtensionTag = 'x';
// The long name of a subdirectory (last component of its path), file or member.
inline constexpr char LongNameKind = 'n';
// The size of a file or member past 2 GB: 8 bytes little-endian, written only when the size
// does not fit the F or A record's field (which then holds 2,147,483,647).
inline constexpr char SizeKind = 'z';
// A volume's used and free bytes: 8 bytes little-endian each, both written when either does
// not fit the V record's field.
inline constexpr char UsedKind = 'u';
inline constexpr char FreeKind = 'f';
// A volume's disk identity as ASCII text ("FAT 1A2B-3C4D").
inline constexpr char IdentityKind = 'i';
// The longest payload a reader takes; longer records are dropped whatever their kind.
inline constexpr std::size_t ExtensionPayloadMax = 4096;

// The record an extension record belongs to: at most one of these is set (none after a
// record the reader skipped, whose extensions are skipped with it).
struct ExtensionOwner {
    VolumeRec* volume = nullptr;
    SubdirRec* subdir = nullptr;
    FileRec* entry = nullptr; // a file or a member
};

// Writes one extension record: "x", the kind (a lowercase letter), the payload's bytes in
// hexadecimal (at most ExtensionPayloadMax), ".".
void putExtension(CatalogOutput& out, char kind, std::string_view payload);

// The extension records each record needs, written after its D and T records; nothing for
// a record that needs none, so that a catalogue without long names is written as before.
// A new kind is written by adding it here.
void putVolumeExtensions(CatalogOutput& out, const VolumeRec& volume);
void putSubdirExtensions(CatalogOutput& out, const SubdirRec& subdir);
void putEntryExtensions(CatalogOutput& out, const FileRec& entry);

enum class ExtensionRead {
    Whole,    // read and handed to applyExtension (which may still ignore its kind)
    Damaged,  // dropped; the byte that showed the damage is left unread
    CutShort, // the file ended (or a read failed) before the "."
};

// Reads the rest of an extension record whose "x" was just read and hands a whole one to
// applyExtension. A damaged one (no lowercase kind letter, an odd number of digits, a byte
// that is no lowercase hexadecimal digit, a payload over ExtensionPayloadMax) is dropped,
// and the byte that showed the damage is left unread, so that the record after it is read
// as usual.
ExtensionRead readExtension(CatalogInput& in, const ExtensionOwner& owner);

// Gives the owner what an extension record of the kind carries. Unknown kinds, kinds that
// do not belong to the owner and payloads that do not fit their kind are ignored. A new
// kind is read by adding it here.
void applyExtension(char kind, std::string_view payload, const ExtensionOwner& owner);

} // namespace velkor
