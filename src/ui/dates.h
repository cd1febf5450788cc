// The current date and time packed, its display forms, and its entry part by part.
#pragma once

#include <string>

#include "base/packed_date_time.h"

namespace velkor {

PackedDateTime nowPacked();
// MM/DD/YY
std::string formatDate(PackedDateTime d);
// HH:MM:SS
std::string formatTime(PackedDateTime d);
// formatDate, a blank and formatTime appended to out: a listing of a million files writes
// one a line.
void appendDateAndTime(std::string& out, PackedDateTime d);
// The date, two blanks, the time.
std::string formatDateTime(PackedDateTime d);
// Edits the value at the cursor part by part; key = the last key of the last part edited.
void editDateTime(PackedDateTime& value, int& key);

} // namespace velkor
