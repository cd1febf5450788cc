// Reading one directory of the drive into the FileTable.
#pragma once

#include <string>
#include <vector>

namespace velkor {

enum class DirectoryRead {
    Read,     // the FileTable holds its files
    Denied,   // no permission: reported, and the catalogue keeps what it holds for it
    Vanished, // it is no longer on the disk
};

// Lists the directory at the current scan position into the FileTable as new records (state
// Added), pushes its subdirectories onto pending in listing order, counts what the options
// leave out (hidden files and subdirectories) and what is nested too deeply, and reports the
// counts. A failure it cannot interpret ends the program through fatalError.
DirectoryRead readDirectory(std::vector<std::string>& pending);

} // namespace velkor
