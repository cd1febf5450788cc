// The key tables: curses codes, terminfo names and raw sequences to the program's codes.
#include "platform/terminal/key_decoder.h"

#include <curses.h>

#include "base/keys.h"
#include "platform/cp437.h"

namespace velkor {

namespace {

struct CursesKey {
    int cursesCode;
    bool extended;
    int code;
};

// The standard curses codes. Keypad keys with Num Lock off give the same as the arrows.
constexpr CursesKey cursesKeys[] = {
    {KEY_UP, true, 72},
    {KEY_DOWN, true, 80},
    {KEY_LEFT, true, 75},
    {KEY_RIGHT, true, 77},
    {KEY_HOME, true, 71},
    {KEY_END, true, 79},
    {KEY_PPAGE, true, 73},
    {KEY_NPAGE, true, 81},
    {KEY_IC, true, 82},
    {KEY_DC, true, 83},
    {KEY_BTAB, true, 15},
    {KEY_A1, true, 71},
    {KEY_A3, true, 73},
    {KEY_C1, true, 79},
    {KEY_C3, true, 81},
    {KEY_LL, true, 79},
    {KEY_SHOME, true, 71},
    {KEY_SEND, true, 79},
    {KEY_SLEFT, true, 75},
    {KEY_SRIGHT, true, 77},
    {KEY_SDC, true, 83},
    {KEY_SIC, true, 82},
    {KEY_F(1), true, 59},
    {KEY_F(2), true, 60},
    {KEY_F(3), true, 61},
    {KEY_F(4), true, 62},
    {KEY_F(5), true, 63},
    {KEY_F(6), true, 64},
    {KEY_F(7), true, 65},
    {KEY_F(8), true, 66},
    {KEY_F(9), true, 67},
    {KEY_F(10), true, 68},
    // Keys that curses reports as codes but the program reads as plain characters.
    {KEY_BACKSPACE, false, 8},
    {KEY_ENTER, false, 13},
};

constexpr NamedKey namedKeys[] = {
    {"kHOM5", 119}, // Ctrl+Home
    {"kEND5", 117}, // Ctrl+End
    {"kPRV5", 132}, // Ctrl+PgUp
    {"kNXT5", 118}, // Ctrl+PgDn
    {"kLFT5", 115}, // Ctrl+Left
    {"kRIT5", 116}, // Ctrl+Right
};

constexpr SequenceKey sequences[] = {
    // xterm in normal and application cursor mode.
    {"\033[A", 72},
    {"\033[B", 80},
    {"\033[C", 77},
    {"\033[D", 75},
    {"\033OA", 72},
    {"\033OB", 80},
    {"\033OC", 77},
    {"\033OD", 75},
    {"\033[H", 71},
    {"\033[F", 79},
    {"\033OH", 71},
    {"\033OF", 79},
    {"\033[1;5H", 119},
    {"\033[1;5F", 117},
    {"\033[Z", 15},
    {"\033OP", 59},
    {"\033OQ", 60},
    {"\033OR", 61},
    {"\033OS", 62},
    // VT220 style, as screen, tmux, PuTTY and the Linux console send them.
    {"\033[1~", 71},
    {"\033[2~", 82},
    {"\033[3~", 83},
    {"\033[4~", 79},
    {"\033[5~", 73},
    {"\033[6~", 81},
    {"\033[11~", 59},
    {"\033[12~", 60},
    {"\033[13~", 61},
    {"\033[14~", 62},
    {"\033[15~", 63},
    {"\033[17~", 64},
    {"\033[18~", 65},
    {"\033[19~", 66},
    {"\033[20~", 67},
    {"\033[21~", 68},
    {"\033[1;5~", 119},
    {"\033[4;5~", 117},
    // rxvt: Home and End, and with Ctrl.
    {"\033[7~", 71},
    {"\033[8~", 79},
    {"\033[7^", 119},
    {"\033[8^", 117},
    // The Linux console's F1 to F5.
    {"\033[[A", 59},
    {"\033[[B", 60},
    {"\033[[C", 61},
    {"\033[[D", 62},
    {"\033[[E", 63},
};

} // namespace

DecodedKey plainKey(int code) {
    return DecodedKey{1, {code, 0}};
}
DecodedKey extendedKey(int second) {
    return DecodedKey{2, {0, second}};
}

std::span<const NamedKey> terminfoExtendedKeys() {
    return namedKeys;
}
std::span<const SequenceKey> fallbackSequences() {
    return sequences;
}

KeyDecoder::KeyDecoder() {
    for (const CursesKey& k : cursesKeys)
        keys_[k.cursesCode] = k.extended ? extendedKey(k.code) : plainKey(k.code);
}

void KeyDecoder::bind(int cursesCode, int second) {
    keys_[cursesCode] = extendedKey(second);
}

DecodedKey KeyDecoder::decodeKeyCode(int cursesCode) const {
    auto it = keys_.find(cursesCode);
    return it == keys_.end() ? DecodedKey{} : it->second;
}

DecodedKey KeyDecoder::decodeCharacter(char32_t ch) {
    if (ch == 127)
        return plainKey(8); // most terminals send DEL for Backspace
    // Ctrl+Space and Ctrl+@ send NUL: as a plain 0 it would take the next key typed as
    // its second code, so it is the extended key 3 the PC keyboard gives for it.
    if (ch == 0)
        return extendedKey(3);
    if (ch < 128)
        return plainKey(static_cast<int>(ch));
    int cp = unicodeToCp437(ch);
    // The pictures of the control codes (a typed note sign is not Enter) stay out too.
    if (cp < 128)
        return extendedKey(KeyUnstorable);
    return plainKey(cp);
}

DecodedKey KeyDecoder::decodeAltCharacter(char32_t ch) {
    // Second codes of Alt+A .. Alt+Z (the keys' scan codes), and of Alt+1 .. Alt+9, Alt+0.
    static constexpr int letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (ch >= 'a' && ch <= 'z')
        return extendedKey(letters[ch - 'a']);
    if (ch >= 'A' && ch <= 'Z')
        return extendedKey(letters[ch - 'A']);
    if (ch >= '1' && ch <= '9')
        return extendedKey(static_cast<int>(ch - '1') + 120);
    if (ch == '0')
        return extendedKey(129);
    return {};
}

} // namespace velkor
