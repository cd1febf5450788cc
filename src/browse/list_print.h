// List and print the catalogue.
#pragma once

namespace velkor {

// The main menu's "List/Print catalog": the "List to" menu until Esc. Screen walks the
// volumes, subdirectories and files in the browser, resorting a subdirectory's files when
// a name was changed while it was shown; File and Printer write the listing. With no
// volume: "No entries found". A printer that cannot be reached ends the menu.
void listToMenu();

// The "Print to" menu of the browser's [F5] until Esc: File or Printer writes the listing
// (Find's results while they are shown). The working tables are left as the browser had
// them. A printer that cannot be reached ends the menu.
void printToMenu();

} // namespace velkor
