// Long names matched against Find's name pattern, character by character.
#include "find/long_name_match.h"

#include "base/utf8.h"
#include "platform/cp437.h"

namespace velkor {

namespace {

std::u32string folded(std::u32string text) {
    for (char32_t& c : text)
        c = foldedCase(c);
    return text;
}

} // namespace

bool wildcardMatchCodePoints(std::u32string_view pattern, std::u32string_view text) {
    // The latest "*" is remembered and tried one character further on when the rest fails:
    // at most pattern length times text length steps.
    std::size_t i = 0, j = 0;
    std::size_t star = std::u32string_view::npos, resume = 0;
    while (j < text.size()) {
        if (i < pattern.size() && pattern[i] == U'*') {
            star = i++;
            resume = j;
        } else if (i < pattern.size() && (pattern[i] == U'?' || pattern[i] == text[j])) {
            ++i;
            ++j;
        } else if (star != std::u32string_view::npos) {
            i = star + 1;
            j = ++resume;
        } else {
            return false;
        }
    }
    while (i < pattern.size() && pattern[i] == U'*')
        ++i;
    return i == pattern.size();
}

LongNamePattern LongNamePattern::fromCp437(std::string_view pattern) {
    std::u32string points;
    for (char c : pattern) {
        const auto b = static_cast<unsigned char>(c);
        points += b < 128 ? char32_t(b) : cp437ToUnicode(b);
    }
    return LongNamePattern(folded(std::move(points)));
}

LongNamePattern LongNamePattern::fromUtf8(std::string_view pattern) {
    return LongNamePattern(folded(codePointsOf(pattern)));
}

bool LongNamePattern::matches(std::string_view longName) const {
    if (longName.empty())
        return false;
    text_ = folded(codePointsOf(longName));
    return wildcardMatchCodePoints(pattern_, text_);
}

} // namespace velkor
