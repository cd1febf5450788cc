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

// A record the listings leave out while it is set: the entry for adding that Modify puts at
// the end of its volume or subdirectory list stands in the catalogue only while that list
// is open, and is no entry of it. Modify sets it around the list and clears it after.
extern const void* unlistedEntry;

// Holds unlistedEntry at one record for its own lifetime, however the list ends.
class UnlistedWhileOpen {
  public:
    explicit UnlistedWhileOpen(const void* entry) { unlistedEntry = entry; }
    ~UnlistedWhileOpen() { unlistedEntry = nullptr; }
    UnlistedWhileOpen(const UnlistedWhileOpen&) = delete;
    UnlistedWhileOpen& operator=(const UnlistedWhileOpen&) = delete;
};

} // namespace velkor
