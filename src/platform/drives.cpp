// The drive operations of the program, answered by the current drive seam.
#include "platform/drives.h"

#include "platform/mapped_drives.h"
#include "platform/platform.h"

namespace velkor {

namespace {

Drives& current() {
    Platform& p = platform();
    if (!p.drives)
        p.drives = &mappedDrives();
    return *p.drives;
}

} // namespace

int driveCount() {
    return current().driveCount();
}
std::string driveRoot(char letter) {
    return current().driveRoot(letter);
}
int findVolumeLabel(char letter, std::string& label) {
    return current().findVolumeLabel(letter, label);
}
int listDirectory(char letter, std::string_view dosPath, std::vector<DirEntry>& entries) {
    return current().listDirectory(letter, dosPath, entries);
}
std::int64_t diskFree(char letter) {
    return current().diskFree(letter);
}
std::int64_t diskSize(char letter) {
    return current().diskSize(letter);
}
std::string hostPathOf(char drive, std::string_view dosPath, std::string_view shortName) {
    return current().hostPathOf(drive, dosPath, shortName);
}
std::unique_ptr<ByteSource> openFile(char drive, std::string_view dosPath,
                                     std::string_view shortName) {
    return current().openFile(drive, dosPath, shortName);
}
const std::vector<std::string>& driveMapWarnings() {
    return current().mapWarnings();
}
void resetDrives() {
    if (platform().drives)
        platform().drives->reset();
}

} // namespace velkor
