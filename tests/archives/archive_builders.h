// Small archives put together byte by byte, for the cases no tool writes on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velkor {

// Little-endian bytes.
std::string le16(std::size_t value); // the low 16 bits
std::string le32(std::uint32_t value);
std::string le64(std::uint64_t value);

struct ZipEntry {
    ZipEntry(std::string n, std::string d, std::string c = std::string())
        : name(std::move(n)), data(std::move(d)), comment(std::move(c)) {}
    std::string name;
    std::string data;
    std::uint16_t date = 0x12A7; // 1989-05-07
    std::uint16_t time = 0x7065; // 14:03:10
    std::string comment;
    std::uint32_t size = 0xFFFFFFFEu; // the uncompressed size; default: data's length
    std::string extra;                // the central header's extra field
};

// Local headers with their data, the central directory and the end record.
std::string zipArchive(const std::vector<ZipEntry>& entries, const std::string& comment = "");

struct ArcEntry {
    ArcEntry(std::string n, std::string d, std::uint32_t s = 0)
        : name(std::move(n)), data(std::move(d)), size(s) {}
    std::string name;
    std::string data;
    std::uint16_t date = 0x12A7;
    std::uint16_t time = 0x7065;
    std::uint32_t size = 0;
};

// 29-byte headers, each followed by its data, and the end mark 1A 00.
std::string arcArchive(const std::vector<ArcEntry>& entries);
// A PAK comment record (type 1) for entry n, or any record type.
std::string pakRecord(unsigned type, unsigned entry, const std::string& data);

struct ZooEntry {
    ZooEntry(std::string n, std::uint32_t s, std::uint8_t d = 0, std::string c = std::string())
        : name(std::move(n)), size(s), deleted(d), comment(std::move(c)) {}
    std::string name;
    std::uint32_t size = 0;
    std::uint8_t type = 2;
    std::uint8_t deleted = 0;
    std::string comment;
    std::string data; // after the entry and its comment
};

// A ZOO archive: header, the chain of entries (each with its comment and data after it) and the
// entry that ends the chain; comment is the archive's comment.
std::string zooArchive(const std::vector<ZooEntry>& entries, const std::string& comment = "");
// The offset of the position-of-next field in the n-th entry (from 0) of zooArchive.
std::size_t zooNextField(const std::vector<ZooEntry>& entries, const std::string& comment,
                         std::size_t n);

// A 32-byte LBR directory entry.
std::string lbrEntry(std::uint8_t status, const std::string& name8, const std::string& ext3,
                     unsigned sectors, const std::string& bytes16to31 = std::string(16, '\0'));

} // namespace velkor
