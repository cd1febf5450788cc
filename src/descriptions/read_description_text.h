// Reading a record's description and stepping over a record.
#pragma once

#include "catalog/records.h"
#include "descriptions/description_reader.h"

namespace velkor {

// With the read position just after a record's first 11 bytes: skips its six characters
// and date, and returns a new DescLine chain of the text before the record's first CR (or
// LF), at most 255 characters, in lines of 40 with the rest in the last line (an empty text
// gives one empty line). The caller owns the chain. The read position ends after the bytes
// read.
DescLine* readDescriptionText(DescriptionReader& file);

// With the read position just after a record's first 11 bytes: moves it to the start of the
// next record. False when the file ends first.
bool skipRecord(DescriptionReader& file);

} // namespace velkor
