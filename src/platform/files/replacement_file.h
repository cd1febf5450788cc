// Replacing a host file safely: the new contents go to a temporary file in the same folder,
// which takes the old file's place only once it is complete and on the disk.
#pragma once

#include <string>

namespace velkor {

// A file being replaced: the temporary file being written and the file it will replace.
struct ReplacementFile {
    int fd = -1;
    std::string tempPath;
    std::string targetPath;
};

// Creates a new temporary file beside hostPath (following a symbolic link to the file it
// names) that will replace it, with the mode of the file it replaces and its owner and
// group where this process may set them. Temporary files of hostPath that a process now
// gone left behind are removed first (removeAbandonedReplacements). False, with nothing
// created, when the folder does not take a new file, or hostPath names something other
// than a plain file, or a file that may not be written.
bool beginReplacement(const std::string& hostPath, ReplacementFile& out);

// Flushes the temporary file to the disk, closes it and renames it over the target.
// False when any of that failed: the temporary file is removed and the target is as it
// was. Either way the replacement is over (fd -1).
bool commitReplacement(ReplacementFile& r);

// Closes and removes the temporary file; the target is untouched. Harmless on a
// replacement that was never begun or is already over.
void abandonReplacement(ReplacementFile& r);

// Removes the temporary files of hostPath's replacements (beside the file it names) whose
// process has ended without committing or abandoning them: a save killed part way. Those
// of running processes, this one included, are left alone.
void removeAbandonedReplacements(const std::string& hostPath);

// True when hostPath is a plain file that was modified after thanPath, or thanPath does
// not exist.
bool isNewerFile(const std::string& hostPath, const std::string& thanPath);

} // namespace velkor
