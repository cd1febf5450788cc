// The one fixed-width entry editor, its flags and recall buffer, and small text helpers.
#pragma once

#include <string>
#include <string_view>

namespace velkor {

enum EditFlags : int {
    EditJustifyLeft = 1,
    EditTrimRight = 2,
    EditUpperCase = 4,
    EditNumeric = 8,
    EditF9Ends = 16,
};

// Edits text in place at working-window column x, row y. The length of text on entry is
// the field width (at most 255); key receives the key that ended the edit (13, 27, 9, the
// ExtendedKeyBase + 15 for Shift+Tab or + 67 for F9, the character that filled the field, or
// 0 after a rejected number).
void editField(int x, int y, int flags, std::string& text, int& key);

// Removes the leading blanks and appends as many blanks at the end.
void justifyLeft(std::string& text);

// The last edit that changed its field; empty at start-up.
extern std::string recallBuffer;
// Empties recallBuffer, as at start-up.
void resetRecallBuffer();

} // namespace velkor
