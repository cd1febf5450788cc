// Naming, opening and checking the description file and its index.
#pragma once

#include "descriptions/description_run.h"

namespace velkor {

// Asks for the description file's name (kept in options.descriptionFileName, ".DSC" added
// when it has no extension), opens it and reads its index into run.index. True when both
// are usable: the description file then stays open in run.file. False after Esc, or after
// reporting "Could not open description file", "Could not open description index file",
// "Error reading index." or "Description and Index files do not match - use DEVEZUR to
// reindex", or without a word when 2 bytes cannot be read at an index position; nothing
// is left open then.
bool openDescriptionFiles(DescriptionRun& run);

// Reads the 2704-byte index at hostPath into run.index (entry 0 is 0). -1 when it cannot be
// opened, 0 when fewer than 2704 bytes arrive, 1 when it was read.
int readDescriptionIndex(const std::string& hostPath, DescriptionRun& run);

enum class IndexCheck { Matches, DoesNotMatch, CannotRead };

// Matches when every position 1 to 675 of run.index starts a record of its bucket or
// equals the next position, and 2 bytes can be read there; CannotRead at the first position
// where 2 bytes cannot be read. An empty description file matches an index of zeros only.
IndexCheck checkIndexAgainstFile(DescriptionRun& run);

} // namespace velkor
