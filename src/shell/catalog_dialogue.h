// Saving and reading the catalogue file: the dialogue that names it and the progress shown.
#pragma once

#include <string_view>

namespace velkor {

// "Save this catalog": reports "Nothing to save" for a catalogue without volumes; else asks
// for the file name and writes every volume to it. The file is written beside the old one
// and takes its place only when complete, so a failed save ("Could not write " + name)
// leaves the old file as it was and catalogChanged set; a save that succeeded clears it.
void saveCatalog();

// "Read a catalog": offers to save a changed catalogue that holds volumes first, then asks
// for the file name. Esc there leaves the catalogue untouched; otherwise every volume is
// removed and the file's records are read in their place, catalogChanged cleared.
void loadCatalog();

// Asks for the catalogue file name (the default is catalogFileName, which keeps what the
// user enters; ".CAT" is added to a name without a dot) and opens that file: for writing
// when the verb begins with "s", for reading otherwise. Repeats after "Could not open ..."
// and Enter. True when a file is open: saveCatalog or loadCatalog then uses and closes it.
// False when the user gave up with Esc.
bool askCatalogFile(std::string_view verb);

// Closes a catalogue file left open (removing an unfinished save) and forgets its name.
void resetCatalogFile();

} // namespace velkor
