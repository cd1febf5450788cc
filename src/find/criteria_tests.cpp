// The tests of the name, keyword and description criteria.
#include "find/criteria_tests.h"

#include "base/text.h"
#include "find/find_state.h"

namespace velkor {

NameTests::NameTests(std::string_view field, std::optional<LongNamePattern> longPattern)
    : field_(field), exact_(holdsNoWildcard(field)), volumeName_(padded<11>(field)),
      fileName_(padded<12>(field)), pattern_(field_),
      longPattern_(longPattern ? std::move(*longPattern) : LongNamePattern::fromCp437(field)) {}

bool NameTests::volume(const VolumeRec& v) const {
    if (exact_)
        return v.name == volumeName_;
    return pattern_.matches(trimmedRight(v.name.view()));
}

bool NameTests::subdir(const SubdirRec& s) {
    std::string_view path = pathText(s, text_);
    if (exact_)
        return path == field_;
    return pattern_.matches(trimmedRight(path));
}

KeywordTests::KeywordTests(std::string_view field)
    : pattern_(field), exact_(holdsNoWildcard(field)) {
    if (!exact_)
        trimRight(pattern_);
}

bool KeywordTests::anyMatches(const KeywordRec* keyword) const {
    for (; keyword; keyword = keyword->next) {
        std::string_view text = keyword->text.view();
        if (exact_ ? text == pattern_ : wildcardMatch(pattern_, text))
            return true;
    }
    return false;
}

namespace {

// Upper-casing the text changes only letters: a pattern without any (such as "*42*") matches
// the text as it is just as it matches it upper-cased.
bool holdsLetters(std::string_view pattern) {
    for (char c : pattern) {
        auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0x80)
            return true;
    }
    return false;
}

} // namespace

DescriptionTests::DescriptionTests(std::string_view field)
    : field_(field), pattern_(field_), matchesNone_(pattern_.matches("")),
      caseMatters_(holdsLetters(field)) {}

} // namespace velkor
