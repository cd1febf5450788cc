// Name patterns matched against long names: case-blind, "*" and "?" on characters.
#pragma once

#include <string>
#include <string_view>

namespace velkor {

// Matches the text against the pattern as wildcardMatch does, on code points: "*" any run
// of characters (also none), "?" exactly one, every other character itself.
bool wildcardMatchCodePoints(std::u32string_view pattern, std::u32string_view text);

// A Find by name pattern prepared once for the long names of a search.
class LongNamePattern {
  public:
    // From the pattern as the Find field holds it (CP437), or as the command line gives it
    // (UTF-8).
    static LongNamePattern fromCp437(std::string_view pattern);
    static LongNamePattern fromUtf8(std::string_view pattern);

    // True when the long name (UTF-8, bytes that are no UTF-8 kept) matches, letters of
    // either case alike; an empty long name never does.
    bool matches(std::string_view longName) const;

  private:
    explicit LongNamePattern(std::u32string folded) : pattern_(std::move(folded)) {}
    std::u32string pattern_;
    mutable std::u32string text_; // reused for every name
};

} // namespace velkor
