// The matcher of name, keyword and description patterns.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace velkor {

// Matches the text against the pattern, case-sensitively: "*" any run of characters (also
// none), "?" exactly one, every other character itself ("\", "[" and "." included, so
// "*\GAMES\" is a path and "[A]" three letters). Only the most recent anchor (the first
// literal after the latest "*") is remembered and searched again one place further on when
// the rest fails, so the time is at most pattern length times text length.
bool wildcardMatch(std::string_view pattern, std::string_view text);

// With exact, findPattern (its whole length) equals the text; otherwise the first
// patternLength characters of findPattern match it as above.
bool wildcardMatch(bool exact, std::string_view text);

// A pattern looked at once before a search, so that its common forms (only "*", no
// wildcard, "A*", "*.TXT", "*WORD*", "*A*B") are decided without the steps of the general matcher,
// with the same result. The pattern's characters must outlive it.
class PreparedPattern {
  public:
    explicit PreparedPattern(std::string_view pattern);
    // Inline: it runs once for every entry of the catalogue.
    bool matches(std::string_view text) const {
        switch (form_) {
        case Everything:
            return true;
        case Literal:
            return text.size() == literal_.size() && sameChars(text.data(), literal_.size());
        case Prefix:
            return text.size() >= literal_.size() && sameChars(text.data(), literal_.size());
        case Suffix:
            return text.size() >= literal_.size() &&
                   sameChars(text.data() + text.size() - literal_.size(), literal_.size());
        case Contains:
            return contains(text);
        case Pieces:
            return piecesMatch(text);
        default:
            return wildcardMatch(pattern_, text);
        }
    }

  private:
    // Names are a dozen characters: a plain loop beats a call into the library.
    bool sameChars(const char* text, std::size_t n) const {
        for (std::size_t i = 0; i < n; ++i)
            if (text[i] != literal_[i])
                return false;
        return true;
    }
    bool contains(std::string_view text) const;
    bool piecesMatch(std::string_view text) const;

    // Pieces: literals between "*" and no "?", such as "*42*.DAT".
    enum Form { General, Everything, Literal, Prefix, Suffix, Contains, Pieces };
    Form form_ = General;
    std::string_view pattern_;
    std::string_view literal_; // the pattern without its "*" at either end
    // Pieces: the literals between the "*", and whether the first and the last are held to
    // the text's start and end.
    std::vector<std::string_view> pieces_;
    bool heldToStart_ = false;
    bool heldToEnd_ = false;
};

// A PreparedPattern of the first patternLength characters of findPattern.
PreparedPattern preparedFindPattern();

} // namespace velkor
