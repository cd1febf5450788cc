// The one-anchor wildcard matcher.
#include "find/wildcard_match.h"

#include <algorithm>
#include <cstddef>

#include "find/find_state.h"

namespace velkor {

bool wildcardMatch(std::string_view pattern, std::string_view text) {
    const std::size_t m = pattern.size();
    const std::size_t n = text.size();
    std::size_t i = 0;
    std::size_t j = 0;
    bool pending = false; // a "*" waits for its anchor
    bool anchored = false;
    std::size_t anchorI = 0;
    std::size_t anchorJ = 0;
    while (i < m) {
        const char c = pattern[i];
        bool mismatch = false;
        if (c != '*' && j >= n)
            return false;
        if (c == '*') {
            pending = true;
        } else if (c == '?') {
            ++j;
        } else if (pending) {
            std::size_t at = j;
            while (at < n && text[at] != c)
                ++at;
            if (at == n)
                return false;
            anchored = true;
            anchorI = i;
            anchorJ = at;
            pending = false;
            j = at + 1;
        } else if (text[j] == c) {
            ++j;
        } else if (!anchored) {
            return false;
        } else {
            mismatch = true;
        }
        // Text left over at the end of the pattern, or a mismatch: search the anchor again
        // one place further on.
        if ((i == m - 1 || mismatch) && j < n && !pending && anchored) {
            j = anchorJ + 1;
            i = anchorI;
            pending = true;
            continue;
        }
        ++i;
    }
    return j >= n || pending;
}

namespace {

std::string_view usedPattern() {
    std::size_t length =
        std::min(static_cast<std::size_t>(std::max(patternLength, 0)), findPattern.size());
    return findPattern.view().substr(0, length);
}

} // namespace

bool wildcardMatch(bool exact, std::string_view text) {
    if (exact)
        return findPattern.view() == text;
    return wildcardMatch(usedPattern(), text);
}

PreparedPattern::PreparedPattern(std::string_view pattern) : pattern_(pattern) {
    if (pattern.find('?') != std::string_view::npos)
        return;
    std::size_t first = pattern.find_first_not_of('*');
    if (first == std::string_view::npos) {
        form_ = pattern.empty() ? Literal : Everything;
        return;
    }
    std::size_t last = pattern.find_last_not_of('*');
    literal_ = pattern.substr(first, last - first + 1);
    if (literal_.find('*') != std::string_view::npos)
        return;
    bool leading = first > 0;
    bool trailing = last + 1 < pattern.size();
    form_ = leading ? (trailing ? Contains : Suffix) : (trailing ? Prefix : Literal);
}

bool PreparedPattern::contains(std::string_view text) const {
    if (text.size() < literal_.size())
        return false;
    const char first = literal_[0];
    const std::size_t last = text.size() - literal_.size();
    for (std::size_t at = 0; at <= last; ++at)
        if (text[at] == first && sameChars(text.data() + at, literal_.size()))
            return true;
    return false;
}

PreparedPattern preparedFindPattern() {
    return PreparedPattern(usedPattern());
}

} // namespace velkor
