// The drive and directory the update is reading.
#include "update/scan_position.h"

namespace velkor {

namespace {

char drive = 'C';
std::string path = "\\";

} // namespace

char scanDrive() {
    return drive;
}
const std::string& scanPath() {
    return path;
}

void setScanPosition(char letter, std::string_view dosPath) {
    drive = letter;
    path.assign(dosPath);
}

void resetScanPosition() {
    drive = 'C';
    path.assign(1, '\\');
}

} // namespace velkor
