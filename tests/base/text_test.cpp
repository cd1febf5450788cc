// Control characters replaced for the terminal: C0, DEL and C1 in both of their forms go,
// letters of UTF-8 and of code page 437 stay.
#include <gtest/gtest.h>

#include "base/text.h"

namespace velkor {

TEST(WithoutControls, ControlsGoLettersStay) {
    struct Case {
        std::string text, shown;
    } const cases[] = {
        {"PLAIN.TXT", "PLAIN.TXT"},
        {"A\tB\nC\rD", "A?B?C?D"},
        {"\x1b]0;title\x07", "?]0;title?"},
        {std::string("NUL\0X", 5), "NUL?X"},
        {"DEL\x7f", "DEL?"},
        {"C1 \xc2\x9b"
         "31m",
         "C1 ?31m"}, // CSI as UTF-8
        {"C1 \xc2\x80\xc2\x9f", "C1 ??"},
        {"lone \x9b"
         "2J",
         "lone ?2J"},                                     // CSI as one byte
        {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"}, // e acute and a no-break space
        {"\xd0\x9a\xd0\xb8\xd1\x97\xd0\xb2", "\xd0\x9a\xd0\xb8\xd1\x97\xd0\xb2"}, // Cyrillic
        {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},                 // CJK
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},                                 // emoji
        {"cp437 \xe0\xe1\xe2.TXT", "cp437 \xe0\xe1\xe2.TXT"}, // lone bytes above C1 stay
        {"cut \xc3", "cut \xc3"},
        {"\xc3\x28", "\xc3("}, // a lead byte without its continuation is no sequence
    };
    for (const Case& c : cases)
        EXPECT_EQ(withoutControls(c.text), c.shown) << c.text;
}

// Written as code page 437 (a terminal that is not UTF-8), 0x80 and up are letters.
TEST(WithoutControls, ACodePageKeepsItsLetters) {
    EXPECT_EQ(withoutControls("caf\x82 \x9b\x1b[2J\x7f", {}, true), "caf\x82 \x9b?[2J?");
}

TEST(WithoutControls, TheTextsOwnLineEndsMayStay) {
    EXPECT_EQ(withoutControls("A\x1b\tB\r\n\f", "\t\r\n\f"), "A?\tB\r\n\f");
}

} // namespace velkor
