// Decoding and encoding UTF-8, and case folding for names.
#include "base/utf8.h"

namespace velkor {

// Returns the bytes used, or 0 when no valid sequence starts at at, which must lie inside the
// text. After a 0, cp may hold a partly built value and must not be used.
std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& cp) {
    const auto b = static_cast<unsigned char>(text[at]);
    std::size_t n;
    char32_t least;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2, cp = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, cp = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, cp = b & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (at + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(text[at + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: 0xE2 0x82 0xAC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // least refuses overlong forms: 0xC0 0xAF would give 0x2F, below 0x80. Surrogates and values
    // past the end of Unicode are refused too.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// The branches split at the same limits as least in decodeUtf8, so each code point gets its
// shortest form: 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string codePointsOf(std::string_view utf8) {
    std::u32string out;
    // Each code point uses at least one byte, so the byte count is room enough.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t cp = 0;
        const std::size_t n = decodeUtf8(utf8, at, cp);
        if (n == 0) {
            // Only the offending byte is passed over, so decoding resumes at the very next one and
            // malformed text cannot stall the loop.
            out += strayByteCode(static_cast<unsigned char>(utf8[at++]));
            continue;
        }
        out += cp;
        at += n;
    }
    return out;
}

int columnsOf(char32_t cp) {
    // Combining marks, zero-width characters and variation selectors add no column to the
    // character they follow.
    if ((cp >= 0x300 && cp <= 0x36F) || (cp >= 0x200B && cp <= 0x200F) ||
        (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF)
        return 0;
    // East Asian wide and fullwidth ranges and the main emoji blocks take two columns.
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) ||
                      (cp >= 0x3041 && cp <= 0x33FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
                      (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1F64F) ||
                      (cp >= 0x1F900 && cp <= 0x1F9FF) || (cp >= 0x20000 && cp <= 0x3FFFD);
    return wide ? 2 : 1;
}

// Folds one code point to one code point, so a text keeps its length; whatever no range covers
// comes back unchanged.
char32_t foldedCase(char32_t cp) {
    if (cp < 0x80)
        return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    // 0xD7 is the multiplication sign and 0x3A2 is unassigned, so neither has a small letter 32
    // above it. 0xC9 folds to 0xE9.
    if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) ||
        (cp >= 0x410 && cp <= 0x42F))
        return cp + 32;
    // This Cyrillic row lies 80 below its small letters: 0x401 folds to 0x451.
    if (cp >= 0x400 && cp <= 0x40F)
        return cp + 80;
    // Latin Extended-A pairs its capitals with the small letters that follow them, with a
    // change of parity after dotless i and again after long s.
    if (cp >= 0x100 && cp <= 0x137)
        return cp | 1;
    // Capitals are odd here, so 0x139 folds to 0x13A and the even small letters stay.
    if (cp >= 0x139 && cp <= 0x148)
        return (cp & 1) ? cp + 1 : cp;
    if (cp >= 0x14A && cp <= 0x177)
        return cp | 1;
    // The small letter of this capital lies back in Latin-1, outside the pairing.
    if (cp == 0x178)
        return 0xFF;
    if (cp >= 0x179 && cp <= 0x17E)
        return (cp & 1) ? cp + 1 : cp;
    return cp;
}

} // namespace velkor
