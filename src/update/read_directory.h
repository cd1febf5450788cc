// Reading one directory of the drive into the scan's table of new files.
#pragma once

#include <string>
#include <vector>

#include "catalog/tables.h"
#include "platform/drives.h"
#include "update/long_names.h"

namespace velkor {

// Where the drive scan is: the drive letter ('C') and the DOS path of the directory ("\",
// "\DOS\").
struct ScanPosition {
    char drive = 'C';
    std::string path = "\\";
};

enum class DirectoryRead {
    Read,     // the table holds its files
    Denied,   // no permission or a read error: reported, and the catalogue keeps what it holds
    Vanished, // it is no longer on the disk
};

// True when the walk catalogues the entry as a file: neither a directory nor a volume label,
// and not hidden (read-only, hidden or system) while the options leave hidden files out.
bool walkTakesFile(const DirEntry& entry);

// True when the walk reads the subdirectory entry of a directory it listed, dosPath being its
// path: no "." name, not hidden while the options leave hidden subdirectories out, not nested
// too deeply.
bool walkEnters(const DirEntry& entry, const std::string& dosPath);

// Lists the directory at position into fresh (emptied first) as new records (state Added),
// pushes its subdirectories onto pending in listing order, counts what the options leave out
// (hidden files and subdirectories) and what is nested too deeply, and reports the counts. A
// failure it cannot interpret ends the program through fatalError. Each record carries its
// host name as its long name where that is not its catalogue name; with longNames, so do the
// subdirectories pushed, there.

DirectoryRead readDirectory(const ScanPosition& position, FileTable& fresh,
                            std::vector<std::string>& pending, LongNames* longNames = nullptr);

} // namespace velkor
