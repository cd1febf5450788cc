// Modify entries by hand.
#pragma once

namespace velkor {

// The menu "Modify", run until Esc.
void modifyMenu();
// With select the user chooses the entry first; otherwise the entry is the one at position
// in the working table (the browser's [F8]).
void modifyVolume(bool select, int position);
void modifySubdir(bool select, int position);
void modifyFile(bool select, int position);
// The browser's [F8] on the details: the entry of the level named by the browser's flags,
// at its position in that level's working table; nothing when the table no longer holds it.
void modifyBrowserEntry(int flags);

} // namespace velkor
