// Small archives put together byte by byte.
#include "archives/archive_builders.h"

namespace velkor {

// Builds ZIP, ARC, PAK, ZOO and LBR structures as byte strings, with the data put in as given. The
// numbers go through le16, le32 and le64, each wider one made of two narrower with the low half
// first, so 0x12A7 becomes A7 12. The ZIP and ZOO builders take their offsets from the length
// built so far, so a field that changes its width shifts what follows it.
std::string le16(std::size_t value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string le32(std::uint32_t value) {
    return le16(value & 0xFFFF) + le16(value >> 16);
}

std::string le64(std::uint64_t value) {
    return le32(static_cast<std::uint32_t>(value)) + le32(static_cast<std::uint32_t>(value >> 32));
}

std::string zipArchive(const std::vector<ZipEntry>& entries, const std::string& comment) {
    std::string local;
    std::string central;
    for (const ZipEntry& e : entries) {
        // Taken before this entry's local header is appended, as the central header must point at
        // its start. A first entry with a 1-byte name and 2 bytes of data takes 30 + 1 + 2 bytes,
        // so the second gets offset 33.
        std::uint32_t offset = static_cast<std::uint32_t>(local.size());
        // Only the central header carries this size; the local one keeps the data's length, so an
        // entry can claim a size its data does not have. An explicit 0 is written as 0.
        std::uint32_t size =
            e.size == 0xFFFFFFFEu ? static_cast<std::uint32_t>(e.data.size()) : e.size;
        std::uint32_t stored = static_cast<std::uint32_t>(e.data.size());
        local += "PK\x03\x04" + le16(10) + le16(0) + le16(0) + le16(e.time) + le16(e.date) +
                 le32(0) + le32(stored) + le32(stored) + le16(e.name.size()) + le16(0) + e.name +
                 e.data;
        central += "PK\x01\x02" + le16(20) + le16(10) + le16(0) + le16(0) + le16(e.time) +
                   le16(e.date) + le32(0) + le32(stored) + le32(size) + le16(e.name.size()) +
                   le16(e.extra.size()) + le16(e.comment.size()) + le16(0) + le16(0) + le32(0) +
                   le32(offset) + e.name + e.extra + e.comment;
    }
    // The directory's offset is the length of the local part, which holds only while the archive
    // starts at byte 0 of the result.
    std::string end = "PK\x05\x06" + le16(0) + le16(0) + le16(entries.size()) +
                      le16(entries.size()) + le32(static_cast<std::uint32_t>(central.size())) +
                      le32(static_cast<std::uint32_t>(local.size())) + le16(comment.size()) +
                      comment;
    return local + central + end;
}

std::string arcArchive(const std::vector<ArcEntry>& entries) {
    std::string bytes;
    for (const ArcEntry& e : entries) {
        std::string name = e.name;
        // The field is 13 bytes wide: a short name is filled with NULs, a longer one is cut and
        // then has no NUL at its end.
        name.resize(13, '\0');
        bytes += std::string("\x1A\x02") + name + le32(static_cast<std::uint32_t>(e.data.size())) +
                 le16(e.date) + le16(e.time) + le16(0) + le32(e.size) + e.data;
    }
    // The length 2 is needed because the mark ends in a NUL, where a plain C string would stop
    // after 1A.
    return bytes + std::string("\x1A\x00", 2);
}

// The header takes 1 + 1 + 2 + 4 = 8 bytes, and its length field counts data alone. Only the low 8
// bits of type and the low 16 of entry are kept.
std::string pakRecord(unsigned type, unsigned entry, const std::string& data) {
    return std::string{'\xFE', static_cast<char>(type)} + le16(entry) +
           le32(static_cast<std::uint32_t>(data.size())) + data;
}

namespace {

// Bytes of an entry before its comment, name field included; it must match the sum of the fields
// zooArchive writes.
constexpr std::size_t ZooEntrySize = 56;

std::string zooTag() {
    return le32(0xFDC4A7DCu);
}

} // namespace

std::size_t zooNextField(const std::vector<ZooEntry>& entries, const std::string& comment,
                         std::size_t n) {
    // Follows the layout of zooArchive: a 43-byte header, the archive comment, then whole entries.
    // The field stands 6 bytes into its entry, after the tag and two single bytes, so without an
    // archive comment entry 0 gives 49. An n equal to the number of entries gives the field of the
    // closing entry.
    std::size_t at = 43 + comment.size();
    for (std::size_t i = 0; i < n; ++i)
        at += ZooEntrySize + entries[i].comment.size() + entries[i].data.size();
    return at + 6;
}

std::string zooArchive(const std::vector<ZooEntry>& entries, const std::string& comment) {
    // These fields add up to 43 bytes, the number used for the first entry's position and for the
    // comment's offset. The offset is 0 when there is no comment.
    std::string header = std::string("ZOO 2.10 Archive.\x1A\0\0", 20) + zooTag() +
                         le32(static_cast<std::uint32_t>(43 + comment.size())) +
                         std::string(7, '\0') + le32(comment.empty() ? 0 : 43) +
                         le16(comment.size()) + le16(0);
    std::string bytes = header + comment;
    for (const ZooEntry& e : entries) {
        std::uint32_t at = static_cast<std::uint32_t>(bytes.size());
        // Even the last given entry points on, to the closing entry appended after the loop.
        std::uint32_t next =
            at + static_cast<std::uint32_t>(ZooEntrySize + e.comment.size() + e.data.size());
        std::string name = e.name;
        name.resize(13, '\0');
        bytes += zooTag() + std::string{static_cast<char>(e.type), 0} + le32(next) + le32(0) +
                 le16(0x12A7) + le16(0x7065) + le16(0) + le32(e.size) + le32(e.size) + le16(0) +
                 std::string{static_cast<char>(e.deleted), 0} +
                 le32(e.comment.empty() ? 0 : at + static_cast<std::uint32_t>(ZooEntrySize)) +
                 le16(e.comment.size()) + name + std::string(5, '\0') + e.comment + e.data;
    }
    // The entry that ends the chain: type 2, not deleted, next 0.
    std::string last = zooTag() + std::string{2, 0} + le32(0) + le32(0) + le16(0x12A7) +
                       le16(0x7065) + le16(0) + le32(0) + le32(0) + le16(0) + std::string(2, '\0') +
                       le32(0) + le16(0) + std::string("LAST.TXT\0\0\0\0\0", 13) +
                       std::string(5, '\0');
    return bytes + last;
}

// The fields add up to 1 + 8 + 3 + 2 + 2 + 16 = 32 bytes. Name and extension are filled with
// blanks, the tail with NULs, and anything too long is cut.
std::string lbrEntry(std::uint8_t status, const std::string& name8, const std::string& ext3,
                     unsigned sectors, const std::string& bytes16to31) {
    std::string name = name8;
    name.resize(8, ' ');
    std::string ext = ext3;
    ext.resize(3, ' ');
    std::string tail = bytes16to31;
    tail.resize(16, '\0');
    return std::string(1, static_cast<char>(status)) + name + ext + le16(0) + le16(sectors) + tail;
}

} // namespace velkor
