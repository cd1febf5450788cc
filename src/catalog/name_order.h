// The one name ordering of the catalogue and the sort of the working tables.
#pragma once

#include <compare>
#include <string_view>

#include "catalog/tables.h"

namespace velkor {

// Compares byte by byte as unsigned codes; when one is a prefix of the other the shorter is
// less. No case folding and no special treatment of dots or backslashes. ShortStrings pass
// as they are (with their padding).
std::strong_ordering compareNames(std::string_view a, std::string_view b);

// Puts entries first..last (counting from 1, inclusive) of the table in ascending order of
// their keys: volume name, subdirectory pathHead (the first 23 characters only), file or
// member name. Only references move; entries outside the range, records and chains are not
// touched. Entries with equal keys end in the order of a quicksort with the last entry of
// each range as pivot, the smaller part sorted first. An empty or one-entry range is left
// as it is, and so is the part of a range outside 1..count. Nothing recurses per entry, and
// an input on which the quicksort would take quadratic time is finished in n log n steps
// wherever its keys allow, with the same resulting order.
void sortTable(VolumeTable& table, int first, int last);
void sortTable(SubdirTable& table, int first, int last);
void sortTable(FileTable& table, int first, int last);

// Puts the whole table in ascending order of file or member name, entries of equal names in
// the order they stand (the catalogue's order, for the sorts over the whole catalogue). n log n
// whatever the names, however many are equal.
void sortWholeTable(FileTable& table);

} // namespace velkor
