// Add descriptions from the description file.
#pragma once

namespace velkor {

struct DescriptionRun;

// The main-menu operation: asks for the description file and whether to choose among close
// matches, then gives every file and member of the catalogue that has no description the
// one its name has in the file, and shows how many got one. The catalogue's FileTable is
// left holding the entries looked up.
void addDescriptions();

// The lookups of addDescriptions over an opened run: collects the entries without a
// description into the FileTable, sorts it, looks each up; returns how many got one.
int addDescriptionsFrom(DescriptionRun& run);

} // namespace velkor
