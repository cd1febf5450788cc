// Preparing the texts the criteria match.
#include "find/entry_texts.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace velkor {

void EntryText::append(std::string_view text) {
    std::size_t n = std::min(text.size(), capacity - size_);
    std::memcpy(chars_ + size_, text.data(), n);
    size_ += n;
}

void EntryText::upperCase() {
    for (std::size_t i = 0; i < size_; ++i)
        chars_[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(chars_[i])));
}

std::string_view pathText(const SubdirRec& subdir, EntryText& text) {
    text.clear();
    text.append(subdir.pathHead.view());
    if (subdir.pathTail)
        text.append(subdir.pathTail->text.view());
    return text.view();
}

std::string_view fileNameText(const FileRec& file, EntryText& text) {
    std::string_view name = trimmedRight(file.name.view());
    text.clear();
    text.append(name);
    if (name.find('.') == std::string_view::npos)
        text.append(".");
    return text.view();
}

std::string_view descriptionText(const DescLine* first, EntryText& text) {
    text.clear();
    for (const DescLine* line = first; line; line = line->next)
        text.append(line->text.view());
    text.dropTrailingBlanks();
    text.upperCase();
    return text.view();
}

} // namespace velkor
