// The detail views of the current volume, subdirectory and file.
#include "browse/details.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/long_name_store.h"
#include "ui/dates.h"
#include "ui/screen.h"

namespace velkor {

namespace {

constexpr int KeywordsRow = 13;

void writeAt(int row, std::string_view text) {
    gotoXY(1, row);
    writeText(text);
}

int windowRows() {
    return screen.window.bottom - screen.window.top + 1;
}

int descriptionTitleRow() {
    return std::min(18, descriptionRow() - 1);
}

// Seven keywords of 10 characters fill a row; they stop before the "Description:" row.
void writeKeywords(const KeywordRec* keyword) {
    writeAt(11, "Keywords :");
    gotoXY(1, KeywordsRow);
    for (; keyword; keyword = keyword->next) {
        if (whereX() > 70) {
            if (whereY() + 1 >= descriptionTitleRow())
                return;
            gotoXY(1, whereY() + 1);
        }
        writeChar(' ');
        writeText(keyword->text.view());
    }
}

// The lines run on without breaks, so two lines of 40 fill a row; the text stops short of
// the window's last cell so that it never scrolls.
void writeDescription(const DescLine* line) {
    writeAt(descriptionTitleRow(), "Description:");
    gotoXY(1, descriptionRow());
    int room = (windowRows() - descriptionRow() + 1) * ScreenColumns - 1;
    for (; line && room > 0; line = line->next) {
        std::string_view text = line->text.view().substr(0, static_cast<std::size_t>(room));
        writeText(text);
        room -= static_cast<int>(text.size());
    }
}

// The long name on a row of its own, cut at the right edge.
void writeLongName(int row, std::string_view longName) {
    if (longName.empty())
        return;
    writeAt(row, "Long name = ");
    writeLongNameText(longName, ScreenColumns - 12);
}

std::string volumeName(const VolumeRec* volume) {
    return volume ? volume->name.str() : std::string();
}

template <typename Rec> int chainLength(const Rec* first) {
    int n = 0;
    for (; first; first = first->next)
        ++n;
    return n;
}

} // namespace

int descriptionRow() {
    return std::max(2, std::min(20, windowRows() - 3));
}

void showLastUpdated(const VolumeRec& volume) {
    writeAt(6, "Last updated - " + formatDateTime(volume.lastUpdated));
}

void showVolumeDetails() {
    const VolumeRec* volume = catalog.currentVolume;
    if (!volume)
        return;
    writeAt(2, "Volume = " + volume->name.str());
    // Ten places each: 2,147,483,647 keeps its blanks before "Free=", larger ones a unit.
    writeAt(4, "Used=" + sizeInWidth(usedSpace(*volume), SizeDigits) +
                   "  Free=" + sizeInWidth(freeSpace(*volume), SizeDigits));
    showLastUpdated(*volume);
    writeAt(8, "Contains " + std::to_string(chainLength(volume->firstSubdir)) + " subdirectories");
    writeKeywords(volume->keywords);
    writeDescription(volume->description);
}

void showSubdirDetails() {
    const SubdirRec* subdir = catalog.currentSubdir;
    if (!subdir)
        return;
    writeAt(2, "Volume = " + volumeName(catalog.currentVolume));
    writeAt(4, "Subdir. = " + fullPath(*subdir));
    writeAt(6, "Contains " + std::to_string(chainLength(subdir->firstFile)) + " files");
    writeLongName(8, longName(*subdir));
    writeKeywords(subdir->keywords);
    writeDescription(subdir->description);
}

void showFileDetails() {
    const FileRec* file = catalog.currentFile;
    if (!file)
        return;
    writeAt(2, "Volume = " + volumeName(catalog.currentVolume));
    writeAt(4, "Subdirectory = " +
                   (catalog.currentSubdir ? fullPath(*catalog.currentSubdir) : std::string()));
    std::string name = "Filename = " + file->name.str();
    if (file->memberKind == NotMember && file->firstMember)
        name += "  (This file contains " + std::to_string(chainLength(file->firstMember)) +
                " other files.)";
    writeAt(6, name);
    writeAt(8, "Size =" + sizeInWidth(fileSize(*file), SizeDigits) + "   Last modified - " +
                   formatDateTime(file->dateTime));
    writeLongName(10, longName(*file));
    writeKeywords(file->keywords);
    writeDescription(file->description);
}

} // namespace velkor
