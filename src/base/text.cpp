// Control characters kept from the terminal.
#include "base/text.h"

namespace velkor {

namespace {

// The length of the well-formed UTF-8 sequence at text[at], or 0 when it is none.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Continuation bytes cannot lead a sequence, and 0xC0 and 0xC1 could only begin overlong forms
    // of ASCII, so these give 0.
    std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // Tested before the loop, so that a sequence cut off by the end of the text is not read past
    // it.
    if (n == 0 || at + n > text.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 0;
    return n;
}

} // namespace

std::string withoutControls(std::string_view text, std::string_view keep, bool codePage) {
    std::string out;
    out.reserve(text.size());
    appendWithoutControls(out, text, keep, codePage);
    return out;
}

void appendWithoutControls(std::string& out, std::string_view text, std::string_view keep,
                           bool codePage) {
    // Most names are printable ASCII: they go in whole.
    bool plain = true;
    for (char c : text)
        plain = plain && c >= 0x20 && c != 0x7F;
    if (plain) {
        out.append(text);
        return;
    }
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 || codePage) {
            // Only C0 and DEL are looked up in keep; the C1 forms further down are replaced
            // whatever keep holds.
            bool control = (c < 0x20 || c == 0x7F) && keep.find(static_cast<char>(c)) == keep.npos;
            out += control ? '?' : static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t n = sequenceLength(text, i);
        if (n == 0) {
            // One byte is consumed, so a good sequence right after a stray one is still
            // recognised. A lone 0x9B becomes "?", a lone 0xE9 stays.
            out += c <= 0x9F ? '?' : static_cast<char>(c);
            ++i;
            continue;
        }
        // A lead of 0xC2 means n is 2, so the next byte exists. The pair 0xC2 0x9B gives a single
        // "?", while 0xC2 0xA0 is copied whole.
        bool c1 = c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c1)
            out += '?';
        else
            out.append(text.substr(i, n));
        i += n;
    }
}

} // namespace velkor
