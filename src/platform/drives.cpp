// The drive operations of the program, answered by the current drive seam.
#include "platform/drives.h"

#include "platform/platform.h"

namespace velkor {

// Hands the drive calls of the program to the drive object of the platform, so that callers need
// not know which one is in place; nothing is kept here between calls. Most go through
// installedDrives(), while stopReadAhead and resetDrives look at platform().drives themselves.
int driveCount() {
    return installedDrives().driveCount();
}
std::string driveRoot(char letter) {
    return installedDrives().driveRoot(letter);
}
int findVolumeLabel(char letter, std::string& label) {
    return installedDrives().findVolumeLabel(letter, label);
}
int listDirectory(char letter, std::string_view dosPath, std::vector<DirEntry>& entries) {
    return installedDrives().listDirectory(letter, dosPath, entries);
}
std::string diskIdentity(char letter) {
    return installedDrives().diskIdentity(letter);
}
std::int64_t diskFree(char letter) {
    return installedDrives().diskFree(letter);
}
std::int64_t diskSize(char letter) {
    return installedDrives().diskSize(letter);
}
std::string hostPathOf(char drive, std::string_view dosPath, std::string_view shortName) {
    return installedDrives().hostPathOf(drive, dosPath, shortName);
}
// The caller owns the source it gets.
std::unique_ptr<ByteSource> openFile(char drive, std::string_view dosPath,
                                     std::string_view shortName) {
    return installedDrives().openFile(drive, dosPath, shortName);
}
void startReadAhead(char drive, const std::vector<std::string>& pending, const DriveEnters& enters,
                    const DriveOpensAhead& opens) {
    installedDrives().startReadAhead(drive, pending, enters, opens);
}
void stopReadAhead() {
    // Without a drive object there is no reading ahead to stop, so the call does nothing.
    if (platform().drives)
        platform().drives->stopReadAhead();
}
// Passes on a reference without copying, so it must not be used after the drive object is gone.
const std::vector<std::string>& driveMapWarnings() {
    return installedDrives().mapWarnings();
}
void resetDrives() {
    if (platform().drives)
        platform().drives->reset();
}

} // namespace velkor
