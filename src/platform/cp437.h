// Code page 437 to Unicode and back.
#pragma once

#include <cstdint>

namespace velkor {

// The Unicode code point shown for a CP437 character (0 as a blank, 255 as a blank).
char32_t cp437ToUnicode(std::uint8_t c);
// The CP437 code of a Unicode code point, or -1 when CP437 has none.
int unicodeToCp437(char32_t u);
// A plain ASCII stand-in for the character, for terminals whose locale cannot show
// Unicode: lines as - = | and +, blocks and shades as #, other characters as ?.
char cp437ToAscii(std::uint8_t c);

} // namespace velkor
