// Key decoding for the terminal backend: curses key codes and typed characters to the
// program's key codes (plain keys as their character, extended keys as 0 and a second code).
#pragma once

#include <array>
#include <span>
#include <unordered_map>

namespace velkor {

// What one key gives the program: nothing, one plain code, or 0 and a second code.
struct DecodedKey {
    int count = 0;
    std::array<int, 2> codes{};
    friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

DecodedKey plainKey(int code);
DecodedKey extendedKey(int second);

// A terminfo capability name of a key and the second code it gives.
struct NamedKey {
    const char* name;
    int second;
};

// An escape sequence that some terminals send without saying so in terminfo.
struct SequenceKey {
    const char* bytes;
    int second;
};

// The extended keys known by terminfo name beyond the standard curses codes (Ctrl+Home is
// "kHOM5" in xterm's entries, and so on).
std::span<const NamedKey> terminfoExtendedKeys();
// The xterm, rxvt and Linux-console sequences bound when terminfo does not know them.
std::span<const SequenceKey> fallbackSequences();

// Maps curses key codes to program keys: the standard codes from a fixed table, more codes
// as the backend binds them (terminfo names and fallback sequences defined at start).
class KeyDecoder {
  public:
    KeyDecoder();
    // The curses code (from define_key or key_defined) gives the extended second code.
    void bind(int cursesCode, int second);
    // A curses key code (get_wch returned KEY_CODE_YES); nothing for keys the program
    // does not know (mouse, resize, F11 ...).
    DecodedKey decodeKeyCode(int cursesCode) const;
    // A typed character: ASCII as is (DEL as Backspace, NUL as the extended key 3), others
    // as their code page 437 code; nothing for a character without one.
    static DecodedKey decodeCharacter(char32_t ch);
    // A character that came at once after Esc, as terminals send Alt plus a key: a letter or
    // digit is the extended key the PC keyboard gives for Alt with it; nothing otherwise.
    // Never a lone Esc, so that Alt+U in a menu does not ask to quit.
    static DecodedKey decodeAltCharacter(char32_t ch);

  private:
    std::unordered_map<int, DecodedKey> keys_;
};

} // namespace velkor
