// Key decoding: curses codes and typed characters to the program's key codes.
#include <gtest/gtest.h>

#include <curses.h>

#include "base/keys.h"
#include "platform/terminal/key_decoder.h"

namespace velkor {

namespace {

// Checks how curses key codes and typed characters become a DecodedKey, which holds no code, one
// plain code, or a 0 followed by a second code. The table tests pass the actual and the expected
// key through show, so that a mismatch prints as readable text such as "0,59" against "nothing".
// Codes given to bind belong to one KeyDecoder object, while decodeCharacter is static and needs
// none. The last test looks at the tables of named keys and escape sequences themselves.
std::string show(const DecodedKey& k) {
    if (k.count == 0)
        return "nothing";
    if (k.count == 1)
        return std::to_string(k.codes[0]);
    return "0," + std::to_string(k.codes[1]);
}

} // namespace

// Keypad corners share the codes of the keys they stand for: KEY_A1 gives 71 like Home, KEY_C3
// gives 81 like PgDn. F11, a resize and the mouse give an empty key, shown as "nothing".
TEST(KeyDecoder, CursesKeyCodes) {
    struct Case {
        int curses;
        DecodedKey expected;
        const char* name;
    } cases[] = {
        {KEY_F(1), extendedKey(59), "F1"},         {KEY_F(5), extendedKey(63), "F5"},
        {KEY_F(8), extendedKey(66), "F8"},         {KEY_F(9), extendedKey(67), "F9"},
        {KEY_F(10), extendedKey(68), "F10"},       {KEY_HOME, extendedKey(71), "Home"},
        {KEY_UP, extendedKey(72), "Up"},           {KEY_PPAGE, extendedKey(73), "PgUp"},
        {KEY_LEFT, extendedKey(75), "Left"},       {KEY_RIGHT, extendedKey(77), "Right"},
        {KEY_END, extendedKey(79), "End"},         {KEY_DOWN, extendedKey(80), "Down"},
        {KEY_NPAGE, extendedKey(81), "PgDn"},      {KEY_IC, extendedKey(82), "Ins"},
        {KEY_DC, extendedKey(83), "Del"},          {KEY_BTAB, extendedKey(15), "Shift+Tab"},
        {KEY_A1, extendedKey(71), "keypad Home"},  {KEY_C3, extendedKey(81), "keypad PgDn"},
        {KEY_BACKSPACE, plainKey(8), "Backspace"}, {KEY_ENTER, plainKey(13), "keypad Enter"},
        {KEY_F(11), DecodedKey{}, "F11"},          {KEY_RESIZE, DecodedKey{}, "resize"},
        {KEY_MOUSE, DecodedKey{}, "mouse"},
    };
    KeyDecoder decoder;
    for (const Case& c : cases)
        EXPECT_EQ(show(decoder.decodeKeyCode(c.curses)), show(c.expected)) << c.name;
}

TEST(KeyDecoder, BoundCodesGiveTheirExtendedKey) {
    KeyDecoder decoder;
    // Until it is bound, the code is unknown and gives the empty key.
    EXPECT_EQ(decoder.decodeKeyCode(20000), DecodedKey{});
    decoder.bind(20000, 119);
    decoder.bind(20001, 117);
    EXPECT_EQ(decoder.decodeKeyCode(20000), extendedKey(119));
    EXPECT_EQ(decoder.decodeKeyCode(20001), extendedKey(117));
}

// 127 and 8 both become Backspace, 8, but 13 and 10 stay apart, because Enter and Ctrl+Enter are
// different keys to the program.
TEST(KeyDecoder, TypedCharacters) {
    struct Case {
        char32_t ch;
        DecodedKey expected;
    } cases[] = {
        {U'a', plainKey('a')},
        {U'Y', plainKey('Y')},
        {13, plainKey(13)},
        {10, plainKey(10)},
        {27, plainKey(27)},
        {9, plainKey(9)},
        {8, plainKey(8)},
        {127, plainKey(8)},
        {3, plainKey(3)},
        {0, extendedKey(3)}, // Ctrl+Space: never a lone 0 that swallows the next key
        {U'\u00E9', plainKey(130)},
        {U'\u00FC', plainKey(129)},
        {U'\u00DF', plainKey(225)},
        {U'\u00A3', plainKey(156)},
        // What CP437 cannot hold is no character, but is told, so a field can refuse it.
        {U'\u20AC', extendedKey(KeyUnstorable)},
        {U'\u4E2D', extendedKey(KeyUnstorable)},
        // Pictures of control codes must not act as the control key.
        {U'\u266A', extendedKey(KeyUnstorable)},
        {U'\u2302', extendedKey(KeyUnstorable)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(KeyDecoder::decodeCharacter(c.ch)), show(c.expected))
            << "U+" << std::hex << static_cast<unsigned>(c.ch);
}

TEST(KeyDecoder, TablesNameCtrlHomeAndCtrlEnd) {
    // The flags are kept once set, so neither the order of the table nor its other entries matter.
    bool home = false, end = false;
    for (const NamedKey& k : terminfoExtendedKeys()) {
        home = home || (std::string(k.name) == "kHOM5" && k.second == 119);
        end = end || (std::string(k.name) == "kEND5" && k.second == 117);
    }
    EXPECT_TRUE(home);
    EXPECT_TRUE(end);
    // The message starts after the first byte, so that a failure does not print a raw escape to
    // the terminal.
    for (const SequenceKey& k : fallbackSequences())
        EXPECT_EQ(k.bytes[0], '\033') << k.bytes + 1;
}

} // namespace velkor
