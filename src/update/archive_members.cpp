// Reading the members of an archive for the update: the source, the progress and the errors.
#include "update/archive_members.h"

#include "archives/archive_contents.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "platform/drives.h"
#include "platform/host_file_source.h"
#include "ui/frame.h"
#include "ui/questions.h"
#include "update/read_directory.h"

namespace velkor {

namespace {

// Shown when the reading starts, once the archive is open.
void showReading(const FileRec& file) {
    showAtMiddle(1, file.name.view());
    showAtMiddle(2, "Reading");
}

// What the reading ended with, as the user sees it.
void showOutcome(const FileRec& file, ArchiveStatus status) {
    if (status == ArchiveStatus::Damaged)
        reportError("Error reading " + file.name.str());
    if (file.firstMember)
        showAtMiddle(2, "Merging");
}

} // namespace

void readArchive(FileRec& file, ByteSource& source) {
    if (!isListedArchive(file.name.view()))
        return;
    showReading(file);
    showOutcome(file, readArchiveMembers(file, source));
}

bool readArchiveOnDrive(FileRec& file, const ScanPosition& position) {
    if (!isListedArchive(file.name.view()))
        return true;
    HostFileSource source;
    if (!source.open(hostPathOf(position.drive, position.path, trimmedRight(file.name.view())))) {
        // No permission, gone since the listing, or no plain file: the scan goes on.
        reportError("Error reading " + file.name.str());
        return false;
    }
    readArchive(file, source);
    return true;
}

} // namespace velkor
