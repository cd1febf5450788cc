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
            std::size_t at = text.find(c, j);
            if (at == std::string_view::npos)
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

bool wildcardMatch(bool exact, std::string_view text) {
    if (exact)
        return findPattern.view() == text;
    std::size_t length =
        std::min(static_cast<std::size_t>(std::max(patternLength, 0)), findPattern.size());
    return wildcardMatch(findPattern.view().substr(0, length), text);
}

} // namespace velkor
