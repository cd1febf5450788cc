// The three header rows the browser shows for the entry under its cursor.
#pragma once

#include <string_view>

#include "catalog/records.h"

namespace velkor {

// Screen row 2: cleared, then the title centred (from column 40 - length div 2) when it is
// shorter than 80 characters, else from column 1, in the attribute current at the call.
// Row 3 in NormalText: each of the first 7 keywords after one space, the rest cleared.
// Row 4 in NormalText: the first description line and at once the second when there is
// one, the rest cleared. The window and cursor are kept; the attribute is left MenuSelected
// for the line that follows. A long name (UTF-8, shown through the code page) takes row 3
// when there are no keywords, else row 4 when there is no description, else follows the
// title on row 2 when both fit in 80 columns.
void drawEntryHeader(const KeywordRec* keywords, const DescLine* description,
                     std::string_view title, std::string_view longName = {});

} // namespace velkor
