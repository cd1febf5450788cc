// The line callback of the browser for the close-match candidates.
#pragma once

#include "descriptions/description_run.h"
#include "ui/colors.h"

namespace velkor {

// Makes candidates (entries 1 to the count given to the browser) the table
// drawCandidateLine draws from; none when no choice is shown.
void showCandidates(const Candidate* candidates);

// Draws candidate position at the cursor: its first description line and its second (or
// 40 blanks), cut to 78, in the role's colour. For MenuSelected it first writes, in
// NormalText, "Description file had extension " + the extension centred on screen row 2
// and the date MM/DD/YY and the six characters from column 2 of row screenLines - 1. The
// cursor stays at the entry; the colour is NormalText afterwards.
void drawCandidateLine(int position, ColorRole role);

} // namespace velkor
