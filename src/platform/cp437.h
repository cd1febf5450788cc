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

// CP437 text (the catalogue's names, paths and descriptions) as UTF-8. The control codes
// stay control codes (not the glyphs the screen draws for them), so that whoever writes the
// text escapes or replaces them as what they are.
std::string cp437ToUtf8(std::string_view text);
// The same, appended to out.
void appendCp437AsUtf8(std::string& out, std::string_view text);
// UTF-8 text (a long name) as the CP437 characters that show it: "?" for a character CP437
// lacks and for each byte that is no UTF-8, a blank for a control character.
std::string utf8ToCp437Shown(std::string_view text);

} // namespace velkor
