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
    if (literal_.find('*') != std::string_view::npos) {
        form_ = Pieces;
        heldToStart_ = first == 0;
        heldToEnd_ = last + 1 == pattern.size();
        for (std::string_view rest = literal_; !rest.empty();) {
            std::size_t star = rest.find('*');
            if (star != 0)
                pieces_.push_back(rest.substr(0, star));
            rest = star == std::string_view::npos ? std::string_view() : rest.substr(star + 1);
        }
        return;
    }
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

// Each piece at the first place it fits after the one before: with "*" alone between them,
// a later place never lets more of the rest match. The first piece is held to the start and
// the last to the end unless a "*" stands before or after them.
namespace {

// Names are a dozen characters: plain loops beat calls into the library.
bool sameAt(std::string_view text, std::size_t at, std::string_view piece) {
    for (std::size_t i = 0; i < piece.size(); ++i)
        if (text[at + i] != piece[i])
            return false;
    return true;
}

std::size_t placeOf(std::string_view piece, std::string_view text, std::size_t from) {
    if (text.size() < piece.size())
        return std::string_view::npos;
    const std::size_t last = text.size() - piece.size();
    for (std::size_t at = from; at <= last; ++at)
        if (text[at] == piece[0] && sameAt(text, at, piece))
            return at;
    return std::string_view::npos;
}

} // namespace

bool PreparedPattern::piecesMatch(std::string_view text) const {
    std::size_t at = 0;
    std::size_t from = 0;
    std::size_t to = pieces_.size();
    std::size_t end = text.size(); // where the pieces between must end
    // The end first: it turns most names away at once ("*42*.DAT").
    if (heldToEnd_) {
        std::string_view piece = pieces_.back();
        if (text.size() < piece.size() || !sameAt(text, text.size() - piece.size(), piece))
            return false;
        end = text.size() - piece.size();
        --to;
    }
    if (heldToStart_) {
        std::string_view piece = pieces_[0];
        if (end < piece.size() || !sameAt(text, 0, piece))
            return false;
        at = piece.size();
        from = 1;
    }
    std::string_view before = text.substr(0, end);
    for (std::size_t i = from; i < to; ++i) {
        std::size_t found = placeOf(pieces_[i], before, at);
        if (found == std::string_view::npos)
            return false;
        at = found + pieces_[i].size();
    }
    return true;
}

PreparedPattern preparedFindPattern() {
    return PreparedPattern(usedPattern());
}

} // namespace velkor
