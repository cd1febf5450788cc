// Reading the members of an archive for the update: the source, the progress and the errors.
#include "update/archive_members.h"

#include <memory>

#include "archives/archive_contents.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "platform/drives.h"
#include "ui/frame.h"
#include "ui/questions.h"
#include "update/read_directory.h"
#include "update/scan_notes.h"

namespace velkor {

namespace {

// Shown when the reading starts, once the archive is open.
void showReading(const FileRec& file) {
    showAtMiddle(1, file.name.view());
    showAtMiddle(2, "Reading");
}

void reportUnreadable(const FileRec& file, const std::string& folder) {
    noteScan(ScanNote::ArchiveError, folder + trimmedRight(file.name.view()));
    reportError("Error reading " + file.name.str());
}

// What the reading ended with, as the user sees it.
void showOutcome(const FileRec& file, ArchiveStatus status, const std::string& folder) {
    if (status == ArchiveStatus::Damaged)
        reportUnreadable(file, folder);
    if (file.firstMember)
        showAtMiddle(2, "Merging");
}

ArchiveStatus readArchiveIn(FileRec& file, ByteSource& source, const std::string& folder,
                            std::string_view hostName, const StopCheck& stopAsked) {
    showReading(file);
    ArchiveStatus status = readArchiveMembers(file, source, hostName, stopAsked);
    showOutcome(file, status, folder);
    return status;
}

} // namespace

ArchiveStatus readArchive(FileRec& file, ByteSource& source, std::string_view hostName,
                          const StopCheck& stopAsked) {
    if (!isListedArchive(file.name.view(), hostName))
        return ArchiveStatus::NotListed;
    return readArchiveIn(file, source, {}, hostName, stopAsked);
}

bool readArchiveOnDrive(FileRec& file, const ScanPosition& position, std::string_view hostName,
                        const StopCheck& stopAsked) {
    if (!isListedArchive(file.name.view(), hostName))
        return true;
    // A file of a host folder or of a disk image, read in place.
    std::unique_ptr<ByteSource> source =
        openFile(position.drive, position.path, trimmedRight(file.name.view()));
    if (!source) {
        // No permission, gone since the listing, or no plain file: the scan goes on.
        reportUnreadable(file, position.path);
        return false;
    }
    return readArchiveIn(file, *source, position.path, hostName, stopAsked) !=
           ArchiveStatus::Stopped;
}

} // namespace velkor
