// Saving and reading the catalogue file: the dialogue that names it and the progress shown.
#pragma once

#include <string>
#include <string_view>

#include "shell/recovery_file.h"

namespace velkor {

// "Save this catalog": reports "Nothing to save" for a catalogue without volumes; else asks
// for the file name (defaultName, when given, in place of catalogFileName) and writes
// every volume to it. The file is written beside the old one and takes its place only when
// complete, so a failed save ("Could not write " + name) leaves the old file as it was and
// catalogChanged set; a save that succeeded clears it. True when the catalogue was written;
// false after "Nothing to save", Esc at the name or a failed write.
bool saveCatalog(std::string_view defaultName = {});

// "Read a catalog": offers to save a changed catalogue that holds volumes first, then asks
// for the file name. Esc there leaves the catalogue untouched; so does a file that is not
// a catalogue file (name + " is not a catalog file") or one that could not be read at all,
// and catalogFileName keeps the name it had. Otherwise every volume is removed and the file's
// records are read in their place, catalogChanged cleared.
void loadCatalog();

// Asks for the catalogue file name (the default is defaultName when given, else
// catalogFileName; catalogFileName keeps what the user enters; ".CAT" is added to a name
// without a dot) and opens that file: for writing when the verb begins with "s", for
// reading otherwise. Repeats after "Could not open ..." and Enter. True when a file is
// open: saveCatalog or loadCatalog then uses and closes it. False when the user gave up
// with Esc.
bool askCatalogFile(std::string_view verb, std::string_view defaultName = {});

// The recovery file of a catalogue file name: beside it, with the extension ".SAV" in
// place of its own (".SAV" added to a name that has none, or whose extension is SAV
// already, so that it never names the catalogue file itself).
std::string recoveryNameFor(std::string_view catalogName);

// Removes the temporary files that saves killed part way left beside the catalogue file
// and its recovery file.
void removeAbandonedCatalogFiles();

// Closes a catalogue file left open (removing an unfinished save) and forgets its name.
void resetCatalogFile();

} // namespace velkor
