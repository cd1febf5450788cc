// UTF-8 read into code points and written back, and the case-blind form of a code point.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velkor {

// The code point of the UTF-8 sequence at text[at] into cp, and the sequence's length; 0
// when the bytes there are no UTF-8 (overlong, surrogate, cut short, or a stray byte).
std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& cp);

// Appends the code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// The code point a byte that is no UTF-8 stands for in codePointsOf: a lone surrogate, which
// no valid UTF-8 gives, so that it matches only itself.
inline char32_t strayByteCode(unsigned char b) {
    return 0xDC00 + b;
}

// The text as code points, each byte that is no UTF-8 as its strayByteCode.
std::u32string codePointsOf(std::string_view utf8);

// The columns a terminal gives the code point: 2 for the wide East Asian characters and the
// emoji, 0 for combining marks and other characters of no width, else 1.
int columnsOf(char32_t cp);

// The code point as a case-blind comparison takes it: the small letter of the capitals of
// Latin (with Latin-1 and Latin Extended-A), Greek and Cyrillic, everything else itself.
char32_t foldedCase(char32_t cp);

} // namespace velkor
