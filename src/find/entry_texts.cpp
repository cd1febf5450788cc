// Preparing the texts the criteria match.
#include "find/entry_texts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace velkor {

void EntryText::append(std::string_view text) {
    std::size_t n = std::min(text.size(), capacity - size_);
    std::memcpy(chars_ + size_, text.data(), n);
    size_ += n;
}

void EntryText::upperCase() {
    // The editor's upper case, looked up instead of asked for each character.
    static const auto upper = [] {
        std::array<char, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<std::size_t>(c)] = static_cast<char>(std::toupper(c));
        return table;
    }();
    for (std::size_t i = 0; i < size_; ++i)
        chars_[i] = upper[static_cast<unsigned char>(chars_[i])];
}

std::string_view pathText(const SubdirRec& subdir, EntryText& text) {
    text.clear();
    text.append(subdir.pathHead.view());
    if (subdir.pathTail)
        text.append(subdir.pathTail->text.view());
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
