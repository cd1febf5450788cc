// The text helpers every layer shares: padding, cutting, right-aligned numbers, trimming.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace velkor {

// n blanks; none for n <= 0.
inline std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(std::max(n, 0)), ' ');
}

// The text cut to width characters and padded on the right with blanks to exactly width.
inline std::string fitted(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// The number in decimal, padded on the left with blanks to width; never cut.
inline std::string rightAligned(long long value, std::size_t width) {
    std::string s = std::to_string(value);
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s;
}

// A size right-aligned in width: in bytes when its digits fit, else rounded to K, M, G, T
// or P (1024 each) and followed by the unit, in the first that fits.
inline std::string sizeInWidth(long long bytes, std::size_t width) {
    std::string s = std::to_string(bytes);
    long long unitBytes = 1;
    for (const char* unit = "KMGTP"; s.size() > width && *unit; ++unit) {
        unitBytes *= 1024;
        // Rounded to the nearest without adding first, which could overflow.
        long long rounded = bytes / unitBytes + (bytes % unitBytes >= unitBytes / 2);
        s = std::to_string(rounded) + *unit;
    }
    return blanks(static_cast<int>(width) - static_cast<int>(s.size())) + s;
}

// The text without its trailing blanks.
inline std::string_view trimmedRight(std::string_view text) {
    // A prefix of text even when empty, so that its data still points into the text.
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// Removes the trailing blanks of text.
inline void trimRight(std::string& text) {
    text.resize(trimmedRight(text).size());
}

// The text with each control character replaced by "?", so that a name cannot move the
// cursor, retitle or reprogram the terminal it is written to: C0 (tab and line feed
// included: in a name they are not field and line ends), DEL, and C1, both as UTF-8
// (U+0080 to U+009F) and as a lone byte 0x80 to 0x9F outside a UTF-8 sequence, which some
// terminals take for the 8-bit form. Other bytes stay as they are (code page 437 letters
// among them). The control characters of keep stay, for a text whose line ends and page
// breaks are its own. With codePage the text is in an 8-bit code page (CP437 written to a
// terminal that is not UTF-8), whose bytes from 0x80 are all its letters and stay.
std::string withoutControls(std::string_view text, std::string_view keep = {},
                            bool codePage = false);
// The same, appended to out.
void appendWithoutControls(std::string& out, std::string_view text, std::string_view keep = {},
                           bool codePage = false);

} // namespace velkor
