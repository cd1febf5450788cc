// Short 8.3 names for the long names of one host directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/short_string.h"

namespace velkor {

// Gives every long name (host bytes, normally UTF-8) of one directory its short name in
// shortNames, index for index: a valid 8.3 name upper-cased, any other name up to 4
// characters of its basis, 2 hex digits of a hash of the whole long name, "~1" and the
// extension (the first 3 characters after the last dot). The form does not change when other
// names come and go; only a collision takes "~2" and so on, in the byte order of the long
// names. The short names are unique among the names given and do not depend on their order.
// Text is code page 437; characters DOS forbids and bytes that have no CP437 character
// become "_". "." and ".." must not be among the names.
void makeShortNames(const std::vector<std::string_view>& longNames,
                    std::vector<ShortString<12>>& shortNames);

// Upper case of a CP437 character as DOS gives it (accented letters without a capital in
// CP437 lose their accent).
char upperCp437(char c);
// The CP437 text in upper case, character by character as upperCp437 gives it.
std::string upperCp437Text(std::string_view text);

// Host bytes (UTF-8) to CP437, one character per code point; a code point without a CP437
// character, a control character and every byte that is not valid UTF-8 gives "_".
void utf8ToCp437(std::string_view text, std::string& out);

} // namespace velkor
