// The result display: the volume, subdirectory and file results in the browser.
#pragma once

namespace velkor {

// The lists a search asks to show.
enum ResultLevels : int {
    ResultFiles = 1,
    ResultSubdirs = 2,
    ResultVolumes = 4,
    AllResults = ResultFiles | ResultSubdirs | ResultVolumes,
};

// Shows the lists of levels, starting with the volumes, until [ESC]: V, S and F (either case)
// go to that list, any other end of a list to the next one; a list not in levels is passed
// over, an empty one shows its message. Each list keeps its cursor for the whole display.
// catalog.showingFindResults is set while it runs. Afterwards, when a file name was changed
// (namesNeedResort), the files of every subdirectory of the SubdirTable are resorted.
void showResults(int levels);

} // namespace velkor
