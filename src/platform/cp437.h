// Code page 437 to Unicode and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velkor {

// The Unicode code point shown for a CP437 character (0 as a blank, 255 as a blank).
char32_t cp437ToUnicode(std::uint8_t c);
// The CP437 code of a Unicode code point, or -1 when CP437 has none.
int unicodeToCp437(char32_t u);
// A plain ASCII stand-in for the character, for terminals whose locale cannot show
// Unicode: lines as - = | and +, blocks and shades as #, other characters as ?.
char cp437ToAscii(std::uint8_t c);
// The CP437 text as UTF-8. The control codes stay control codes (not the glyphs the screen
// draws for them), so that whoever writes the text escapes or replaces them as what they are.
std::string cp437ToUtf8(std::string_view text);

} // namespace velkor
