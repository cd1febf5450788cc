// Finding the description of one file or member in the description file.
#pragma once

#include <string_view>

#include "catalog/records.h"
#include "descriptions/description_run.h"

namespace velkor {

// The file's name as the description file stores it: the base (before the first ".",
// padded with blanks or cut to 8) followed by the extension (cut to 3, blank-padded); a
// name without "." is its first 8 characters and a blank extension.
ShortString<11> recordNameOf(std::string_view fileName);

// Shows the name on middleRow + 2 and looks it up, starting where the previous lookup of
// the run stopped when the name is in the same bucket and not before it, else at the
// bucket's index position. Returns a new DescLine chain the caller owns, or none. With
// run.selectCloseMatches, when no record has the exact name but records have its base,
// they are offered in the browser (at most 22; later ones take the last place) and the
// chosen one's description is returned; Esc gives none. The run's read position and stop
// record are left at the record where the scan stopped (the first with the base after a
// choice).
DescLine* lookupDescription(DescriptionRun& run, const FileRec& file);

} // namespace velkor
