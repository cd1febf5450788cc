// The code page 437 table: the characters the screen relies on and the way back.
#include <gtest/gtest.h>

#include <set>

#include "platform/cp437.h"

namespace velkor {

// Codes 0, 32 and 255 all become the blank, so the way back from a blank cannot tell them apart.
TEST(Cp437, CharactersTheScreenDrawsWith) {
    struct Case {
        int code;
        char32_t unicode;
    } cases[] = {
        {0, U' '},        {32, U' '},       {65, U'A'},       {126, U'~'},      {1, U'\u263A'},
        {127, U'\u2302'}, {130, U'\u00E9'}, {132, U'\u00E4'}, {154, U'\u00DC'}, {176, U'\u2591'},
        {179, U'\u2502'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'}, {196, U'\u2500'},
        {200, U'\u255A'}, {201, U'\u2554'}, {205, U'\u2550'}, {219, U'\u2588'}, {225, U'\u00DF'},
        {227, U'\u03C0'}, {248, U'\u00B0'}, {254, U'\u25A0'}, {255, U' '},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.unicode)
            << "code " << c.code;
}

TEST(Cp437, EveryCharacterButTheBlanksIsDistinctAndComesBack) {
    std::set<char32_t> seen;
    // 0 and 255 are left out because they share the blank with 32. Code 32 stays in, which means a
    // blank must come back as 32.
    for (int c = 1; c < 255; ++c) {
        char32_t u = cp437ToUnicode(static_cast<std::uint8_t>(c));
        // insert() reports false in second when the character is already in the set.
        EXPECT_TRUE(seen.insert(u).second) << "code " << c << " repeats an earlier character";
        EXPECT_EQ(unicodeToCp437(u), c) << "code " << c;
    }
}

// Codes run from 0 to 255, so -1 cannot be mistaken for one; a caller must test for it before
// narrowing the result to a byte.
TEST(Cp437, CharactersOutsideTheCodePageHaveNoCode) {
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1); // the euro sign came after this code page
    EXPECT_EQ(unicodeToCp437(U'\u4E2D'), -1);
    EXPECT_EQ(unicodeToCp437(U' '), 32);
}

// Double lines become =, single ones -, uprights |, corners and crossings +, and blocks #. Letters
// beyond ASCII and symbols such as code 1 give a question mark.
TEST(Cp437, AsciiStandInsForTerminalsWithoutUnicode) {
    struct Case {
        int code;
        char ascii;
    } cases[] = {{65, 'A'},  {32, ' '},  {0, ' '},   {255, ' '}, {205, '='}, {196, '-'},
                 {186, '|'}, {179, '|'}, {201, '+'}, {188, '+'}, {197, '+'}, {219, '#'},
                 {176, '#'}, {254, '#'}, {130, '?'}, {1, '?'}};
    for (const Case& c : cases)
        EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(c.code)), c.ascii) << "code " << c.code;
}

} // namespace velkor
