// The dialogue for the three line formats of listing and printing.
#pragma once

namespace velkor {

// For the volume, subdirectory and file line formats in turn: the preview of the format,
// an edit of it, the preview of the edit and "Is this correct?" (N edits again). Esc in
// the field ends the dialogue; that format and those after it keep their values.
void askLineFormats();

} // namespace velkor
