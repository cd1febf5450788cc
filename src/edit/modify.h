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

} // namespace velkor
