// Preparing the texts the criteria match.
#include "find/entry_texts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "base/text.h"

namespace velkor {

void EntryText::append(std::string_view text) {
    std::size_t n = std::min(text.size(), capacity - size_);
    std::memcpy(chars_ + size_, text.data(), n);
    size_ += n;
}

namespace {

// The editor's upper case, looked up instead of asked for each character.
const std::array<char, 256>& upperCase() {
    static const auto table = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<char>(std::toupper(c));
        return t;
    }();
    return table;
}

} // namespace

std::string_view pathText(const SubdirRec& subdir, EntryText& text) {
    text.clear();
    text.append(subdir.pathHead.view());
    if (subdir.pathTail)
        text.append(subdir.pathTail->text.view());
    return text.view();
}

std::string_view descriptionText(const DescLine* first, EntryText& text, bool upperCased) {
    if (!upperCased) {
        text.clear();
        for (const DescLine* line = first; line; line = line->next)
            text.append(line->text.view());
        text.setSize(trimmedRight(text.view()).size());
        return text.view();
    }
    // One pass: each character upper-cased as it is copied, the end of the last one that is
    // not a blank remembered.
    const std::array<char, 256>& upper = upperCase();
    char* out = text.data();
    std::size_t n = 0;
    std::size_t kept = 0;
    for (const DescLine* line = first; line && n < EntryText::capacity; line = line->next) {
        const char* in = line->text.data();
        std::size_t count = std::min(line->text.size(), EntryText::capacity - n);
        for (std::size_t i = 0; i < count; ++i) {
            char c = upper[static_cast<unsigned char>(in[i])];
            out[n++] = c;
            kept = c != ' ' ? n : kept;
        }
    }
    text.setSize(kept);
    return text.view();
}

} // namespace velkor
