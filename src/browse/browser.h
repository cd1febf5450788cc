// The selection browser: a paged list of positions 1..count in columns, with a cursor, a
// three-row header, a position counter and a prompt. It knows nothing of the level it
// shows; a line callback draws each position.
#pragma once

#include <string>
#include <string_view>

#include "ui/colors.h"

namespace velkor {

// The flag bits a caller of selectEntry combines.
enum BrowserFlags : int {
    LiveStart = 1,      // redraw the frame on each page; the first key starts on entry 1
    MoreKeys = 2,       // V, S and F end the browser
    SelectMode = 4,     // Enter ends the browser; the prompt carries the title
    VolumeLevel = 8,    // the entries are volumes
    SubdirLevel = 16,   // the entries are subdirectories
    AllowPrint = 32,    // [F5] opens "Print to"
    AllowModify = 64,   // [F8] on the details modifies the entry
    ClosestMatch = 128, // the entries are description candidates; no details
};

// Draws the entry at position (1-based) at the cursor: MenuSelected for the entry under
// the browser's cursor (it also writes the header rows), NormalText for any other. The
// window is the whole screen and the cursor stands at the entry's column and list row.
using DrawLine = void (*)(int position, ColorRole role);

// Shows count entries (count >= 1) in columns columns and lets the user move the cursor
// until a return key. index is the cursor position in and out; an index beyond count
// starts on the last entry. On return key is Esc (27), Enter (13, only with SelectMode)
// or V, S or F as typed (only with MoreKeys). The last entry drawn before returning is
// the highlighted one, so the level's catalogue cursor names it.
void selectEntry(int& index, int flags, int columns, int count, std::string_view verb,
                 DrawLine drawLine, char& key);

// The prompt selectEntry shows on the status line, cut to 70 characters.
std::string browserPrompt(int flags, std::string_view verb);

// The three front-ends. Each fills its level's table, then runs selectEntry with the
// verb; key and index as there.
// The volumes of the VolumeTable in 4 columns, flags extraFlags | SelectMode | VolumeLevel
// | AllowPrint. With no volume: "No volumes to select" with reportError, key Esc.
void selectVolume(int extraFlags, int& index, std::string_view verb, char& key);
// Fills the SubdirTable with the subdirectory chain of currentVolume in chain order and
// shows it in 2 columns with SelectMode | SubdirLevel | AllowPrint; extraFlags is not used.
void selectSubdir(int extraFlags, int& index, std::string_view verb, char& key);
// Fills the FileTable with the files of currentSubdir in chain order, each followed at
// once by its members, and shows it in 3 columns with extraFlags alone. With no entry:
// "No files found" with showScreenMessage and waitEnter, key Esc.
void selectFile(int extraFlags, int& index, std::string_view verb, char& key);

} // namespace velkor
