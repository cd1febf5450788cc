// The preview of a line format: the legend of its letters and the headings it gives.
#pragma once

#include <string_view>

namespace velkor {

// The sample heading of one format character, its width showing the width of the field it
// lists; empty for a character that is no format letter. Letters are case-sensitive.
std::string_view formatSampleHeading(char letter);

// showScreenMessage "Choose a format for printing:", the legend of the letters below
// middleRow, and the sample headings of the format from working-window row 2 in Highlight;
// an unknown character shows "?" with the error sound.
void formatPreview(std::string_view format);

} // namespace velkor
