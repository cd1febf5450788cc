// The wildcard matcher: a table of patterns and texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find/find_state.h"
#include "find/wildcard_match.h"

namespace velkor {

namespace {

struct MatchCase {
    const char* pattern;
    const char* text;
    bool matches;
};

const MatchCase cases[] = {
    {"*", "", true},
    {"*", "ANYTHING", true},
    {"", "", true},
    {"", "A", false},
    {"*AB", "AAB", true}, // the anchor A is searched again one place on
    {"*AB", "ABAB", true},
    {"*AB", "ABA", false},
    {"A?C", "ABC", true},
    {"A?C", "AC", false},
    {"A?C", "ABBC", false},
    {"A*", "A", true},
    {"A*", "BA", false},
    {"*.TXT", "README.TXT", true},
    {"*.TXT", "README.TXT.BAK", false},
    {"*.TXT", "A.TXT.TXT", true},
    {"*A*B", "XAYAB", true},
    {"*A?B", "AAXB", true},
    {"*?", "", false},
    {"*?", "X", true},
    {"??", "X", false},
    {"README", "README", true},
    {"README", "README.", false},
    {"readme", "README", false}, // case matters; callers upper-case both sides
    // Unlike a shell glob, "\" escapes nothing and "[" starts no set.
    {"*\\GAMES\\", "\\DOCS\\GAMES\\", true},
    {"\\*", "\\GAMES\\", true},
    {"[AB]", "A", false},
    {"[AB]", "[AB]", true},
    // Unlike a shell glob, a leading "." needs no literal dot in the pattern.
    {"*", ".PROFILE", true},
    {"?PROFILE", ".PROFILE", true},
};

TEST(WildcardMatch, TableOfPatternsAndTexts) {
    for (const MatchCase& c : cases)
        EXPECT_EQ(wildcardMatch(std::string_view(c.pattern), std::string_view(c.text)), c.matches)
            << "pattern \"" << c.pattern << "\" text \"" << c.text << "\"";
}

TEST(WildcardMatch, UsesPatternLengthCharactersOfFindPattern) {
    findPattern = "GAME*     ";
    patternLength = 5;
    EXPECT_TRUE(wildcardMatch(false, "GAMES     "));
    patternLength = 10; // the blanks take part: "GAME*" then five blanks at the end
    EXPECT_TRUE(wildcardMatch(false, "GAMES     "));
    EXPECT_FALSE(wildcardMatch(false, "GAMES"));
}

TEST(WildcardMatch, ExactComparesTheWholePattern) {
    findPattern = "README      ";
    patternLength = 6;
    EXPECT_TRUE(wildcardMatch(true, "README      "));
    EXPECT_FALSE(wildcardMatch(true, "README"));
    findPattern = "A*";
    EXPECT_FALSE(wildcardMatch(true, "AB"));
    EXPECT_TRUE(wildcardMatch(true, "A*"));
}

// Every pattern of up to five of A, B, ".", "*" and "?" against every text of up to five of
// A, B and ".": the prepared forms give what the steps give.
TEST(WildcardMatch, PreparedPatternsAgreeWithTheSteps) {
    auto all = [](const char* alphabet, int longest) {
        std::vector<std::string> out{""};
        for (std::size_t from = 0; from < out.size(); ++from)
            if (static_cast<int>(out[from].size()) < longest)
                for (const char* c = alphabet; *c; ++c)
                    out.push_back(out[from] + *c);
        return out;
    };
    std::vector<std::string> texts = all("AB.", 5);
    int checked = 0;
    for (const std::string& pattern : all("AB.*?", 5)) {
        PreparedPattern prepared(pattern);
        for (const std::string& text : texts) {
            ASSERT_EQ(prepared.matches(text), wildcardMatch(std::string_view(pattern), text))
                << "pattern \"" << pattern << "\" text \"" << text << "\"";
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000000);
}

} // namespace

} // namespace velkor
