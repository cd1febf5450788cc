// The command line's text in the encoding of its locale: UTF-8 when the locale names it,
// CP437 (the catalogue's own) otherwise. The catalogue holds CP437 text and UTF-8 long
// names; these convert at the edge, for every output of the command line.
#pragma once

#include <string>
#include <string_view>

#include "find/long_name_match.h"

namespace velkor {

// True when the command line reads and writes UTF-8 (localeIsUtf8, asked once).
bool commandLineUtf8();

// Appends catalogue text (a volume name, path, name or description, CP437) as the command
// line writes it.
void appendCatalogText(std::string& out, std::string_view cp437);

// Appends a long name (UTF-8, any bytes kept) as the command line writes it: as it is in
// UTF-8, else as the CP437 characters that show it.
void appendLongNameText(std::string& out, std::string_view longName);

// An argument (a pattern or a label) as the CP437 text the full screen's field would hold:
// in UTF-8 converted, each character CP437 lacks (and each byte that is no UTF-8) as DEL,
// which no name holds, so that it matches no short name; otherwise as it is.
std::string catalogTextOf(std::string_view argument);

// The name pattern of an argument for matching long names.
LongNamePattern longNamePatternOf(std::string_view argument);

} // namespace velkor
