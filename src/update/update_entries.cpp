// Update entries: the drive question, the volume label and the volume to update.
#include "update/update_entries.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "catalog/catalog.h"
#include "platform/drives.h"
#include "ui/dates.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/line_editor.h"
#include "ui/questions.h"
#include "ui/screen.h"
#include "update/drive_walk.h"

namespace velkor {

namespace {

const std::string blankLabel(11, ' ');
constexpr int LabelFlags = EditJustifyLeft | EditUpperCase;

// The drive letter, or 0 for ESC. An extended key is one key, never the letter of its second
// code.
char askDrive() {
    askAtMiddle(std::string("Which drive (A-") + shell.lastDriveLetter + ", [ESC] to quit)");
    for (;;) {
        int key = std::toupper(readWholeKey());
        if (key == KeyEsc)
            return 0;
        if (key >= 'A' && key <= shell.lastDriveLetter)
            return static_cast<char>(key);
    }
}

std::string editedLabel(int x, int y, std::string label) {
    int key = 0;
    editField(x, y, LabelFlags, label, key);
    if (key == KeyEsc)
        return blankLabel;
    return padded<11>(label).str();
}

// The codes from "file not found" to "no more files": the disk answered, with no label.
bool labelNotFound(int code) {
    return code >= DriveFileNotFound && code <= DriveNoMoreFiles;
}

// The label of the disk in the drive, 11 characters; all blanks ends the update.
std::string volumeLabel(char drive) {
    for (;;) {
        std::string listed;
        int code = findVolumeLabel(drive, listed);
        if (code == DriveOk) {
            std::string label = padded<12>(listed).str();
            label.erase(8, 1); // the dot the listing puts after the 8th character
            askAtMiddle("Do you want to change it");
            showAtMiddle(-2, "Volume label = " + label);
            int x = whereX() - 11;
            int y = whereY();
            if (!askYesNo())
                return label;
            return editedLabel(x, y, label);
        }
        if (labelNotFound(code)) {
            showScreenMessage("Volume label was not found");
            showAtMiddle(2, "Volume label = ");
            return editedLabel(whereX(), whereY(), blankLabel);
        }
        if (warnAndAskEsc("Drive not ready"))
            return blankLabel;
    }
}

// The VolumeTable index of the volume named label, or 0.
int findVolume(const std::string& label) {
    VolumeTable& table = catalog.volumeTable;
    for (int i = 1; i <= table.count(); ++i) {
        auto order = compareNames(table[i]->name.view(), label);
        if (order >= 0)
            return order == 0 ? i : 0;
    }
    return 0;
}

// [U]pdate, [R]eplace or [ESC]ape for a volume the catalogue holds; false for ESC.
bool updateOrReplace(int index, const std::string& label) {
    catalog.currentVolume = catalog.volumeTable[index];
    askAtMiddle("Do you want to [U]pdate, [R]eplace or [ESC]ape");
    for (;;) {
        int key = std::toupper(readWholeKey()); // Ins (0, 82) is no "R"
        if (key == 'U')
            return true;
        if (key == KeyEsc)
            return false;
        if (key == 'R') {
            deleteVolume(index);
            createVolume(label);
            return true;
        }
    }
}

void updateVolume(char drive, const DirectoryDisplay& display, const WalkAnswers& answers = {}) {
    VolumeRec* volume = catalog.currentVolume;
    std::int64_t free = diskFree(drive);
    setVolumeSpace(*volume, diskSize(drive) - free, free);
    volume->lastUpdated = nowPacked();
    for (SubdirRec* s = volume->firstSubdir->next; s; s = s->next)
        s->state = Deleted; // not seen yet
    walkDrive(drive, display, answers);
    catalog.currentVolume = volume;
    sortSubdirs();
}

} // namespace

void updateEntries(const DirectoryDisplay& display) {
    for (;;) {
        char drive = askDrive();
        if (!drive)
            return;
        std::string label = volumeLabel(drive);
        if (label == blankLabel)
            return;
        int index = findVolume(label);
        bool update = true;
        if (index)
            update = updateOrReplace(index, label);
        else
            createVolume(label);
        if (update)
            updateVolume(drive, display);
        sortVolumes();
    }
}

void updateDriveVolume(char drive, const std::string& label, const DirectoryDisplay& display,
                       const WalkAnswers& answers) {
    if (int index = findVolume(label))
        catalog.currentVolume = catalog.volumeTable[index];
    else
        createVolume(label);
    updateVolume(drive, display, answers);
    sortVolumes();
}

} // namespace velkor
