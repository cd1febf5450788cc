// The one listener of the drive scan's notes.
#include "update/scan_notes.h"

#include <utility>

namespace velkor {

namespace {
ScanNoteListener installed;
}

void listenToScanNotes(ScanNoteListener listener) {
    installed = std::move(listener);
}

void noteScan(ScanNote note, const std::string& path, int count) {
    if (installed)
        installed(note, path, count);
}

} // namespace velkor
