// Long host names turned into the description lines of the entries that get them.
#include "update/long_names.h"

#include <string>

#include "catalog/catalog.h"
#include "platform/cp437.h"

namespace velkor {

namespace {

constexpr std::size_t LongestDescription = 255;

// The code point of the UTF-8 sequence at text[at], stepping at past it; -1 for bytes that
// are no UTF-8 (one byte is stepped over).
long nextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at++);
    if (lead < 0x80)
        return static_cast<long>(lead);
    std::size_t more = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (more == 0 || lead >= 0xF8 || at + more > text.size())
        return -1;
    long code = static_cast<long>(lead & (0x3F >> more));
    for (std::size_t i = 0; i < more; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return -1;
        code = code << 6 | static_cast<long>(byte(at + i) & 0x3F);
    }
    at += more;
    const long least[] = {0, 0x80, 0x800, 0x10000};
    if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    return code;
}

// The CP437 character that shows the code point.
char shown(long code) {
    if (code < 0)
        return '?';
    if (code < 32 || code == 127)
        return ' ';
    if (code < 127)
        return static_cast<char>(code);
    int c = unicodeToCp437(static_cast<char32_t>(code));
    return c < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(c));
}

} // namespace

DescLine* longNameDescription(std::string_view utf8) {
    std::string text;
    for (std::size_t at = 0; at < utf8.size() && text.size() < LongestDescription;)
        text += shown(nextCodePoint(utf8, at));
    DescLine* first = nullptr;
    DescLine** link = &first;
    for (std::size_t from = 0; from < text.size(); from += 40) {
        DescLine* line = newDescLine();
        line->text = std::string_view(text).substr(from, 40);
        *link = line;
        link = &line->next;
    }
    return first;
}

} // namespace velkor
