// The pieces the three modifications share: the working copies' chains, the keyword and
// description steps, number fields, and the edit loop that ends in "Is this correct?".
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "catalog/records.h"

namespace velkor {

// The most keywords one entry is given by hand: what one keyword record of the catalogue
// file holds.
inline constexpr int KeywordSlots = 25;

// New chains with the same texts; the originals are untouched. None for none.
KeywordRec* copyKeywords(const KeywordRec* first);
DescLine* copyDescription(const DescLine* first);

// Edits the keywords of chain in their slots from working-window row 13, seven to a row,
// a slot past the last keyword starting as 10 blanks; at most KeywordSlots are offered, and
// keywords beyond them stay. Every keyword left blank is then removed and freed. Returns
// the key for the edit loop: KeyShiftTab (back out of the first slot), KeyEsc, KeyF9 (only
// with EditF9Ends in extraFlags) or KeyEnter (go on: Enter, or leaving the last slot).
int editKeywords(KeywordRec*& chain, int extraFlags);

// Edits the description as one field of 255 characters from column 1 of row 20 and cuts
// the result, without its trailing blanks, into lines of 40 kept in chain: its records are
// reused in order, new ones appended, those left over freed; an empty text leaves none.
// Returns the key that ended the field.
int editDescription(DescLine*& chain, int extraFlags);

// Edits a number shown right-aligned in width at column x, row y until the editor accepts
// it; the value is kept within 32 bits. Returns the key that ended the field.
int editNumber(int x, int y, int width, int flags, std::int32_t& value);

// One step of an edit loop: edits a field and returns the key that ended it.
using EditStep = std::function<int()>;

// Runs the steps from the first: Shift-Tab goes back one step (from the first to the last),
// Esc ends the loop, any other key goes on to the next step, and the loop ends after the
// last. With onF9 (files) each step first shows "[F9] to view file" on the status line and
// [F9] keeps the step after calling onF9. Then asks "Is this correct?" on the status line:
// true for Y, false for N. Esc thus keeps what was typed; only N throws it away. With
// named, Y counts only once it holds: otherwise the error tone, and the steps run again from
// the first.
bool editUntilCorrect(const std::vector<EditStep>& steps, const std::function<void()>& onF9 = {},
                      const std::function<bool()>& named = {});

// Whether a name or path was typed, and is not still the placeholder's text: the entries
// for adding begin with the character 255, which no name of a disk holds.
bool typedName(std::string_view nameOrPath);

} // namespace velkor
