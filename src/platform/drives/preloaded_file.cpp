// Files opened and read on the threads that list ahead, handed to the walk as byte sources.
#include "platform/drives/preloaded_file.h"

#include <utility>

namespace velkor {

PreloadedFile::PreloadedFile(std::unique_ptr<HostFileSource> file, std::string bytes, bool whole,
                             OpenPreloads open)
    : file_(std::move(file)), bytes_(std::move(bytes)), whole_(whole), open_(std::move(open)) {}

PreloadedFile::~PreloadedFile() {
    --*open_;
}

std::size_t PreloadedFile::readAt(std::int64_t position, void* buffer, std::size_t n) {
    if (!whole_)
        return file_->readAt(position, buffer, n);
    return MemoryByteSource(bytes_).readAt(position, buffer, n);
}

std::int64_t PreloadedFile::size() const {
    return whole_ ? static_cast<std::int64_t>(bytes_.size()) : file_->size();
}

bool PreloadedFile::stillThere() const {
    return file_->linked();
}

std::unique_ptr<PreloadedFile> preloadFile(int directory, const char* name, std::size_t wholeLimit,
                                           const OpenPreloads& open, int mostOpen,
                                           std::size_t& bytesRead) {
    bytesRead = 0;
    if (++*open > mostOpen) {
        --*open;
        return nullptr;
    }
    auto file = std::make_unique<HostFileSource>();
    if (!file->openAt(directory, name)) {
        --*open;
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(file->size());
    std::string bytes;
    const bool whole = size <= wholeLimit;
    if (whole) {
        bytes.resize(size);
        // A file cut short since it was opened gives what it still holds, as it would then.
        bytes.resize(file->readAt(0, bytes.data(), size));
        bytesRead = bytes.size();
    }
    return std::make_unique<PreloadedFile>(std::move(file), std::move(bytes), whole, open);
}

} // namespace velkor
