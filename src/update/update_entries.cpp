// Update entries: the drive question, the volume label and the volume to update.
#include "update/update_entries.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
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

// The notice for a disk whose label names a catalogued volume of another identity, cut at
// blanks into lines that fit the working window.
std::vector<std::string> otherDiskNotice(const VolumeRec& volume, const std::string& identity) {
    std::string text = "This is not the disk catalogued as " +
                       std::string(trimmedRight(volume.name.view())) + ": its serial is " +
                       identity + ", the catalogued one's " + volume.diskIdentity.str();
    std::vector<std::string> lines;
    while (text.size() > 76) {
        std::size_t cut = text.rfind(' ', 76);
        if (cut == std::string::npos || cut == 0)
            cut = 76;
        lines.push_back(text.substr(0, cut));
        text.erase(0, cut + (text[cut] == ' ' ? 1 : 0));
    }
    lines.push_back(text);
    return lines;
}

// Says that the disk is not the one catalogued under its label and offers another label
// for it: the label typed (blank when the user gave none), or the same label when the user
// wants this volume all the same.
std::string askOtherLabel(const VolumeRec& volume, const std::string& identity,
                          const std::string& label) {
    askAtMiddle("Do you want to catalog it as a new volume under another label");
    std::vector<std::string> lines = otherDiskNotice(volume, identity);
    int offset = -1 - static_cast<int>(lines.size());
    for (const std::string& line : lines)
        showAtMiddle(offset++, line);
    if (!askYesNo())
        return label;
    showAtMiddle(2, "Volume label = ");
    return editedLabel(whereX(), whereY(), blankLabel);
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
    // A drive that cannot tell (a folder copy of a card) leaves the identity recorded.
    if (std::string identity = diskIdentity(drive); !identity.empty())
        volume->diskIdentity = identity;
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

bool isOtherDisk(const VolumeRec& volume, const std::string& identity) {
    // Compared as the record holds it, cut to its width; identities of two kinds (a CD read
    // from its image and through a mount whose device may not be read) tell nothing.
    const decltype(volume.diskIdentity) held(identity);
    const std::string_view stored = volume.diskIdentity.view();
    const std::string_view kind = held.view().substr(0, held.view().find(' '));
    return !held.empty() && !stored.empty() && stored.substr(0, stored.find(' ')) == kind &&
           stored != held.view();
}

const VolumeRec* catalogedVolume(const std::string& label) {
    int index = findVolume(label);
    return index ? catalog.volumeTable[index] : nullptr;
}

void updateEntries(const DirectoryDisplay& display) {
    for (;;) {
        char drive = askDrive();
        if (!drive)
            return;
        std::string label = volumeLabel(drive);
        if (label == blankLabel)
            return;
        const std::string identity = diskIdentity(drive);
        int index = findVolume(label);
        while (index && isOtherDisk(*catalog.volumeTable[index], identity)) {
            std::string other = askOtherLabel(*catalog.volumeTable[index], identity, label);
            if (other == blankLabel)
                return;
            if (other == label)
                break;
            label = other;
            index = findVolume(label);
        }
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
                       const WalkAnswers& answers, bool replace) {
    int index = findVolume(label);
    if (index && replace)
        deleteVolume(index);
    if (index && !replace)
        catalog.currentVolume = catalog.volumeTable[index];
    else
        createVolume(label);
    updateVolume(drive, display, answers);
    sortVolumes();
}

} // namespace velkor
