// The texts of entries as the criteria match them, prepared in a buffer the caller reuses for
// every entry so that a search allocates nothing per entry.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/text.h"
#include "catalog/records.h"

namespace velkor {

// Up to 255 characters; what does not fit is dropped.
class EntryText {
  public:
    static constexpr std::size_t capacity = 255;
    void clear() { size_ = 0; }
    void append(std::string_view text);
    void dropTrailingBlanks() { size_ = trimmedRight(view()).size(); }
    void upperCase();
    std::string_view view() const { return std::string_view(chars_, size_); }
    // The room to write into directly, and the count of characters written there.
    char* data() { return chars_; }
    void setSize(std::size_t n) { size_ = n < capacity ? n : capacity; }

  private:
    char chars_[capacity];
    std::size_t size_ = 0;
};

// The subdirectory's full path (pathHead and tail).
std::string_view pathText(const SubdirRec& subdir, EntryText& text);
// A file or member name without its trailing blanks, with "." appended when it holds none, so
// that "*.*" matches every name and "*." the names without an extension.
std::string_view fileNameText(const FileRec& file, EntryText& text);
// The description lines joined in chain order without separators (at most 255 characters),
// without trailing blanks, upper-cased.
std::string_view descriptionText(const DescLine* first, EntryText& text);

} // namespace velkor
