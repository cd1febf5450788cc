// An archive read from a file on the host, through a small read-ahead window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files/byte_source.h"

namespace velkor {

// A plain file of the host as a byte source; closed when the source goes.
class HostFileSource final : public ByteSource {
  public:
    HostFileSource() = default;
    HostFileSource(const HostFileSource&) = delete;
    HostFileSource& operator=(const HostFileSource&) = delete;
    ~HostFileSource() override;

    // Opens the file at path for reading; its size is taken now. Only a plain file: a pipe or
    // a device would block the reading or never end. False when it cannot be opened.
    bool open(const std::string& path);
    // The same for the file name in the open directory: one call finds and opens it.
    bool openAt(int directory, const char* name);
    std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) override;
    std::int64_t size() const override;
    // False when the open file has no name left in any directory: removed, or replaced by
    // another under its name.
    bool linked() const;

  private:
    std::size_t readFromFile(std::int64_t position, void* buffer, std::size_t n);
    std::size_t readThroughWindow(std::int64_t position, void* buffer, std::size_t n);

    // A window of the file read ahead. A read that continues near where the last one ended
    // (a directory of consecutive records) fills the whole window; a read after a jump (a
    // header after a member's data) takes only a little more than it asks for.
    struct ReadAhead {
        unsigned char bytes[512];
        std::int64_t start = -1;
        std::size_t length = 0;
        std::int64_t lastEnd = -1; // where the last read ended
    };

    int fd_ = -1;
    std::int64_t size_ = 0;
    ReadAhead ahead_;
};

} // namespace velkor
