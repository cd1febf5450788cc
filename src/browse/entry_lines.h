// The browser's line callbacks for volumes, subdirectories and files. Each is a DrawLine
// (see browse/browser.h): it writes its line at the cursor and makes its record the
// current one of its level.
#pragma once

#include "ui/colors.h"

namespace velkor {

// Free kilobytes (rounded) right-aligned in 7, a blank, the volume name: 19 characters in
// NormalText. Sets currentVolume; highlighted, also the header with the volume's keywords
// and description and no title.
void drawVolumeLine(int position, ColorRole role);
// The full path padded or cut to 39 characters in the colour of its state. Sets
// currentSubdir (and, in Find results, currentVolume); highlighted, also the header titled
// with the volume name.
void drawSubdirLine(int position, ColorRole role);
// A file: name and size right-aligned in 11; a member: a blank, the two tree characters of
// its kind, name and size right-aligned in 8; 23 characters in the colour of its state.
// Sets currentFile; highlighted, also the header titled with the volume name and the path
// in the colour of the subdirectory's state, and the file's date and time from column 2
// of screen row screenLines - 1 (in Find results it also sets currentVolume and
// currentSubdir to the file's own).
void drawFileLine(int position, ColorRole role);

// The file colour role of a ChangeState value (Unchanged for any other value).
ColorRole stateColor(int state);

} // namespace velkor
