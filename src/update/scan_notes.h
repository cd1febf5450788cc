// What a drive scan reports besides the files it reads, handed to whoever listens: the
// command line, which has no screen to show the reports on, writes them out and counts them.
#pragma once

#include <functional>
#include <string>

namespace velkor {

enum class ScanNote {
    AccessDenied,   // path: a directory that could not be read for lack of permission
    ReadError,      // path: a directory that could not be read (a damaged image directory)
    ArchiveError,   // path: an archive file whose members could not be read
    HiddenFiles,    // path: a directory; count: its files left out as hidden
    HiddenSubdirs,  // path: a directory; count: its subdirectories left out as hidden
    NestedTooDeeply // path: a directory; count: its subdirectories whose paths are too long
};

using ScanNoteListener = std::function<void(ScanNote note, const std::string& path, int count)>;

// Installs the listener every note goes to as well as to the screen; an empty one stops it.
void listenToScanNotes(ScanNoteListener listener);

// Hands the note to the listener, if one is installed.
void noteScan(ScanNote note, const std::string& path, int count = 1);

} // namespace velkor
