// The catalogue file on the host: opening it for reading, and replacing it safely through
// a temporary file in the same folder.
#pragma once

#include <string>

namespace velkor {

// Opens the host file for reading; -1 when it cannot be opened or is no plain file.
int openCatalogForReading(const std::string& hostPath);

// A catalogue file being written: the temporary file and the file it will replace.
struct CatalogReplacement {
    int fd = -1;
    std::string tempPath;
    std::string targetPath;
};

// Creates a new temporary file beside hostPath (following a symbolic link to the file it
// names) that will replace it, with the permissions of the file it replaces. False, with
// nothing created, when the folder does not take a new file, or hostPath names something
// other than a plain file, or a file that may not be written.
bool beginCatalogReplacement(const std::string& hostPath, CatalogReplacement& out);
// Flushes the temporary file to the disk, closes it and renames it over the target.
// False when any of that failed: the temporary file is removed and the target is as it
// was. Either way the replacement is over (fd -1).
bool commitCatalogReplacement(CatalogReplacement& r);
// Closes and removes the temporary file; the target is untouched.
void abandonCatalogReplacement(CatalogReplacement& r);

} // namespace velkor
