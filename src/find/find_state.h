// What a search matches against: the pattern of the name, keyword and description criteria.
#pragma once

#include "base/short_string.h"

namespace velkor {

// The pattern being edited or matched, shared by the name, keyword and description criteria;
// each sets it to "*" when it is entered from the Find Files menu.
extern ShortString<255> findPattern;
// How many characters of findPattern the wildcard matcher uses: set by startSearch to its
// length, and again by the keyword criterion after trimming.
extern int patternLength;
// The name or keyword pattern holds neither "*" nor "?".
extern bool exactMatch;

// True when the text holds neither "*" nor "?".
bool holdsNoWildcard(std::string_view text);

} // namespace velkor
