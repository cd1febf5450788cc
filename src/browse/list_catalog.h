// Writing the catalogue, or Find's results, to a print file or the printer.
#pragma once

#include "browse/list_output.h"

namespace velkor {

// Asks for the print file name (shell.printFileName is offered and keeps what was typed,
// with ".PRN" added to a name without a dot) and opens the file into out: created, or
// after the questions emptied or opened for adding to its end. False, with nothing
// written and out closed, after Esc, N to both questions, or "Could not open " + the name.
bool askPrintFile(ListOutput& out);

// Makes the printer the output of out; true when it is open and ready. Empties
// shell.printFileName either way, so the next print file is offered no name.
bool openPrinter(ListOutput& out);

// Writes the whole listing to the open output and closes it: the volumes, subdirectories
// and files together or, when the user asks, in separate sections with page breaks; while
// catalog.showingFindResults, Find's results in three sections. The working tables and
// the catalogue are left as they are. A write error stops the listing and is reported
// once, "Could not write " + the name or "Could not write to printer".
void listCatalog(ListOutput& out);

// The listing listCatalog writes once the question is answered, with nothing asked or
// reported: written to the open output, which is closed; false when a write failed.
bool writeListing(ListOutput& out, bool separately);

} // namespace velkor
