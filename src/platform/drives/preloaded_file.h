// A file of a directory listed ahead of the walk, opened with its directory and read.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/files/byte_source.h"
#include "platform/files/host_file_source.h"

namespace velkor {

// How many preloaded files hold a descriptor open, shared by the files that hold one.
using OpenPreloads = std::shared_ptr<std::atomic<int>>;

// A file opened when its directory was listed: read whole when it is small, else read where
// it lies; open until it goes, so that the walk can tell whether it is still there.
class PreloadedFile final : public ByteSource {
  public:
    PreloadedFile(std::unique_ptr<HostFileSource> file, std::string bytes, bool whole,
                  OpenPreloads open);
    PreloadedFile(const PreloadedFile&) = delete;
    PreloadedFile& operator=(const PreloadedFile&) = delete;
    ~PreloadedFile() override;

    std::size_t readAt(std::int64_t position, void* buffer, std::size_t n) override;
    std::int64_t size() const override;
    // False once the file was removed (or replaced) since it was opened, as a walk that opens
    // it only now would not find it.
    bool stillThere() const;

  private:
    std::unique_ptr<HostFileSource> file_;
    std::string bytes_;
    bool whole_;
    OpenPreloads open_;
};

// Opens name in the open directory as a plain file, while fewer than mostOpen others are
// held open. One of at most wholeLimit bytes is read whole (bytesRead tells how many). Null
// when it cannot be opened or no more may be held.
std::unique_ptr<PreloadedFile> preloadFile(int directory, const char* name, std::size_t wholeLimit,
                                           const OpenPreloads& open, int mostOpen,
                                           std::size_t& bytesRead);

} // namespace velkor
