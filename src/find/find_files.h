// The Find Files menu.
#pragma once

namespace velkor {

// With no volume in the catalogue reports "No entries found". Otherwise runs the menu "Find
// Files" until [ESC], each entry a search of its own; the volume and subdirectory results
// are released when it ends, while the SubdirTable and FileTable keep the last results.
void findFiles();

} // namespace velkor
