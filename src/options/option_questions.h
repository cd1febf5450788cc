// The yes/no settings of the Options menu: hidden entries, archive contents, the display
// of the files read.
#pragma once

namespace velkor {

// includeHiddenFiles, then includeHiddenSubdirs.
void askHiddenEntries();

// One question per archive kind (ZIP, ARC, PAK, ZOO, LZH, LBR), one for the archives of today
// (listOtherArchiveContents); when at least one is now
// listed, also alwaysUpdateArchiveContents and readArchiveDescriptions, which otherwise
// keep their values.
void askArchiveContents();

// showFilesWhileReading.
void askDisplayWhileReading();

} // namespace velkor
