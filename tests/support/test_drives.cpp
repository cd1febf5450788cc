// Test drives over temporary directories, with labels and failures set by the test.
#include "support/test_drives.h"

namespace velkor {

int TestDrives::driveCount() {
    // The map is ordered, so its last key is the highest letter: with C and E mapped the count is
    // 5, gaps included.
    return roots.empty() ? 3 : roots.rbegin()->first - 'A' + 1;
}

std::string TestDrives::driveRoot(char letter) {
    auto it = roots.find(letter);
    return it == roots.end() ? std::string() : it->second;
}

int TestDrives::findVolumeLabel(char letter, std::string& label) {
    label.clear();
    // A forced code wins even over a drive that is not ready, and the label stays empty.
    if (auto forced = labelCodes.find(letter); forced != labelCodes.end())
        return forced->second;
    if (rootReady(letter) != DriveOk)
        return DriveNotReady;
    auto it = labels.find(letter);
    if (it == labels.end())
        return DriveNoMoreFiles;
    label = it->second;
    return DriveOk;
}

int TestDrives::listDirectory(char letter, std::string_view dosPath,
                              std::vector<DirEntry>& entries) {
    ++listings;
    // The normalised path makes different spellings of one folder find the same forced code.
    std::string key = std::string(1, letter) + ":" + normalDosPath(dosPath);
    if (auto forced = listingCodes.find(key); forced != listingCodes.end()) {
        entries.clear();
        return forced->second;
    }
    return HostDrives::listDirectory(letter, dosPath, entries);
}

} // namespace velkor
