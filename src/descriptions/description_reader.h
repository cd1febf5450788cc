// The description file opened for reading, read through one buffer at a read position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velkor {

inline constexpr std::size_t DescriptionBufferSize = 1 << 16;

// Reads whole blocks with pread into its buffer and hands out bytes from there, so that the
// many small reads and repositionings of a run of lookups cost no system call each.
struct DescriptionReader {
    int fd = -1;
    std::int64_t size = 0;     // of the file when it was opened
    std::int64_t position = 0; // the read position
    std::int64_t bufferStart = 0;
    std::size_t filled = 0;
    std::vector<char> buffer;

    DescriptionReader() = default;
    DescriptionReader(const DescriptionReader&) = delete;
    DescriptionReader& operator=(const DescriptionReader&) = delete;
    ~DescriptionReader() { close(); }

    // Opens a plain file for reading at position 0; false (nothing open) for a missing or
    // unreadable file or anything that is not a plain file.
    bool open(const std::string& hostPath);
    // Closes the file; the reader can be opened again.
    void close();
    bool isOpen() const { return fd >= 0; }
    void seek(std::int64_t p) { position = p; }
    // Up to n bytes from the read position into out; returns how many arrived (fewer at the
    // end of the file or after a failed read) and moves the read position past them.
    std::size_t read(char* out, std::size_t n);
    // Moves the read position past the next line feed; false when the file ends first.
    bool skipPastLineFeed();

  private:
    // Makes the buffer hold the bytes at the read position; false when none can be read.
    bool fillAtPosition();
};

} // namespace velkor
