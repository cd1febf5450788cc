// The records of the catalogue: volumes, subdirectories, files and members, with their
// descriptions and keywords.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_counts.h"
#include "base/packed_date_time.h"
#include "base/short_string.h"

namespace velkor {

// The change mark of a subdirectory, file or member; also the index of the file colour role
// the entry is shown in.
enum ChangeState : std::uint8_t {
    Unchanged = 0,
    Modified = 1,
    Added = 2,
    Deleted = 3,
};

// Which kind of archive a member was listed from; NotMember for a file of a directory.
enum MemberKind : std::uint8_t {
    NotMember = 0,
    ArcMember = 1,
    ZipMember = 2,
    PakMember = 3,
    ZooMember = 4,
    LbrMember = 5,
    LzhMember = 6,
    // Read through libarchive: the archives of today.
    TarMember = 7, // every compression
    SevenZipMember = 8,
    RarMember = 9,
    CabMember = 10,
    OtherArchiveMember = 11, // cpio, ISO, xar
};

// One line of a description: every line but the last holds exactly 40 characters.
struct DescLine {
    DescLine* next = nullptr;
    ShortString<40> text;
};

// One keyword, padded with blanks to 10 characters.
struct KeywordRec {
    KeywordRec* next = nullptr;
    ShortString<10> text;
};

// Characters 24 to 67 of a path longer than 23 characters.
struct PathTail {
    ShortString<44> text;
};

// A table position kept in three bytes (0 to 16,777,215), so that a FileRec can carry three
// of them and still fill 64 bytes.
class TablePosition {
  public:
    TablePosition() = default;
    TablePosition(int position) { *this = position; }
    TablePosition& operator=(int position) {
        auto v = static_cast<std::uint32_t>(position);
        bytes_[0] = static_cast<std::uint8_t>(v);
        bytes_[1] = static_cast<std::uint8_t>(v >> 8);
        bytes_[2] = static_cast<std::uint8_t>(v >> 16);
        return *this;
    }
    operator int() const { return bytes_[0] | bytes_[1] << 8 | bytes_[2] << 16; }

  private:
    std::uint8_t bytes_[3] = {};
};

// A file of a directory, or a member of an archive file (memberKind not NotMember). The
// references come first and the one-byte fields next, so that the record fills exactly 64
// bytes.
struct FileRec {
    DescLine* description = nullptr;
    KeywordRec* keywords = nullptr;
    FileRec* firstMember = nullptr; // always none for a member
    FileRec* next = nullptr;        // next file of the subdirectory, or next member
    ShortString<12> name;           // 8.3 name, blank-padded to 12
    ChangeState state = Unchanged;
    MemberKind memberKind = NotMember;
    // Meaningful only while the working tables hold Find results.
    TablePosition volumeIndex;
    TablePosition subdirIndex;
    TablePosition archiveIndex;
    PackedDateTime dateTime;
    // The size as the catalogue's 32-bit field holds it: LargestSize for a file or member of
    // 2 GB and more, whose full size fileSize gives. Set both with setFileSize.
    std::int32_t size = 0;
};

// One directory of a volume. The full path is pathHead followed by the tail's text.
struct SubdirRec {
    ShortString<23> pathHead; // the first 23 characters of the path
    ChangeState state = Unchanged;
    PathTail* pathTail = nullptr; // only for paths of 24 or more characters
    DescLine* description = nullptr;
    KeywordRec* keywords = nullptr;
    FileRec* firstFile = nullptr;
    SubdirRec* next = nullptr;
};

// One disk; it always has at least one subdirectory.
struct VolumeRec {
    ShortString<11> name; // the volume label, blank-padded to 11
    // Used and free space as the 32-bit fields hold them (LargestSize past 2 GB); the full
    // figures are wideUsedBytes and wideFreeBytes. Set all four with setVolumeSpace, read
    // them with usedSpace and freeSpace.
    std::int32_t usedBytes = 0;
    std::int32_t freeBytes = 0;
    PackedDateTime lastUpdated;
    std::int64_t wideUsedBytes = 0;
    std::int64_t wideFreeBytes = 0;
    // The disk's identity where it has one ("FAT 1A2B-3C4D", "ISO 2023080112000000 MY_CD",
    // "UUID 3f1c..."), empty otherwise: two disks of one label are told apart by it.
    ShortString<63> diskIdentity;
    DescLine* description = nullptr;
    KeywordRec* keywords = nullptr;
    SubdirRec* firstSubdir = nullptr;
};

// Sizes past 2 GB. A FileRec has no room for a 64-bit size (it fills 64 bytes), so the full
// size of the rare file or member of 2 GB and more is kept in a table beside the records,
// keyed by the record; releasing the record forgets it.

// The full size of a file or member: its size field, or the full size kept for it when that
// field holds LargestSize.
std::int64_t fileSize(const FileRec& file);
// Sets the size field (cut to LargestSize) and, past it, the full size kept beside it.
void setFileSize(FileRec& file, std::int64_t bytes);
// Gives to a record the size of another, in full (merge, working copies).
inline void copyFileSize(FileRec& to, const FileRec& from) {
    setFileSize(to, fileSize(from));
}
// Forgets the full size kept for a record that goes away (the record pool calls it).
void forgetFileSize(const FileRec* file);
// The number of full sizes kept beside the records: none means no record needs one.
std::size_t wideFileSizeCount();

// Used and free space of a volume in full (the 32-bit field where it is below LargestSize,
// so a volume whose fields were set alone reads the same).
std::int64_t usedSpace(const VolumeRec& volume);
std::int64_t freeSpace(const VolumeRec& volume);
void setVolumeSpace(VolumeRec& volume, std::int64_t used, std::int64_t free);

// The text cut to N characters and padded on the right with blanks to exactly N: the stored
// form of volume names (11), file and member names (12) and keywords (10).
template <std::size_t N> ShortString<N> padded(std::string_view text) {
    ShortString<N> s(text);
    s.resize(N);
    return s;
}

} // namespace velkor
