// Converting the command line's arguments and output between its locale and the catalogue.
#include "shell/command_line_text.h"

#include "base/utf8.h"
#include "platform/cp437.h"
#include "platform/environment.h"

namespace velkor {

bool commandLineUtf8() {
    // Asked at the first call and kept, so arguments and output use the same encoding for the
    // whole run, even if the locale were changed later.
    static const bool utf8 = localeIsUtf8();
    return utf8;
}

void appendCatalogText(std::string& out, std::string_view cp437) {
    if (commandLineUtf8())
        appendCp437AsUtf8(out, cp437);
    else
        out.append(cp437);
}

void appendLongNameText(std::string& out, std::string_view longName) {
    // The reverse of appendCatalogText: long names are already UTF-8, so it is the CP437 side that
    // needs converting.
    if (commandLineUtf8())
        out.append(longName);
    else
        out.append(utf8ToCp437Shown(longName));
}

std::string catalogTextOf(std::string_view argument) {
    if (!commandLineUtf8())
        return std::string(argument);
    std::string text;
    for (char32_t cp : codePointsOf(argument)) {
        const int c = cp < 128 ? static_cast<int>(cp) : unicodeToCp437(cp);
        // A negative code means CP437 has no such character. A character above ASCII that maps
        // below 128 also becomes DEL, so it cannot pass for an ASCII or control code. For example,
        // é (U+00E9) becomes byte 0x82, while a smiling face, code 1 in CP437, becomes DEL.
        text += c < 0 || (cp >= 128 && c < 128) ? '\x7F' : static_cast<char>(c);
    }
    return text;
}

LongNamePattern longNamePatternOf(std::string_view argument) {
    return commandLineUtf8() ? LongNamePattern::fromUtf8(argument)
                             : LongNamePattern::fromCp437(argument);
}

} // namespace velkor
