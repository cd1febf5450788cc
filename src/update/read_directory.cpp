// One directory listed into new file records, with the hidden and too-deep counts.
#include "update/read_directory.h"

#include "base/fatal_error.h"
#include "base/options.h"
#include "catalog/catalog.h"
#include "platform/drives.h"
#include "ui/frame.h"
#include "ui/questions.h"
#include "ui/screen.h"
#include "update/scan_position.h"

namespace velkor {

namespace {

constexpr std::size_t longestPath = 67;

struct LeftOut {
    int files = 0;
    int subdirs = 0;
    int tooDeep = 0;
};

void addFile(const DirEntry& e) {
    FileRec* rec = newFileRec();
    rec->name = padded<12>(e.name.view());
    rec->dateTime = e.dateTime;
    rec->size = e.size;
    rec->state = Added;
    rec->memberKind = NotMember;
    catalog.fileTable.append(rec);
    catalog.currentFile = rec;
}

void reportLeftOut(const LeftOut& left) {
    if (!left.files && !left.subdirs && !left.tooDeep)
        return;
    gotoXY(1, shell.middleRow + 5);
    if (left.files)
        writeText(std::string(10, ' ') + std::to_string(left.files) +
                  " files are Hidden and will not be cataloged -see options-\r\n");
    if (left.subdirs)
        writeText(std::string(10, ' ') + std::to_string(left.subdirs) +
                  " Subdirectories are Hidden and will not be cataloged -see options-\r\n");
    if (left.tooDeep)
        writeText(std::string(10, ' ') + std::to_string(left.tooDeep) +
                  " Subdirectories are nested too deeply and will not be cataloged\r\n");
    waitEnter();
}

} // namespace

DirectoryRead readDirectory(std::vector<std::string>& pending) {
    static std::vector<DirEntry> entries;
    const std::string& path = scanPath();
    showScreenMessage(path);
    showAtMiddle(-1, catalog.currentVolume->name.view());
    showAtMiddle(2, "Reading");
    catalog.fileTable.clear();

    int code = listDirectory(scanDrive(), path, entries);
    if (code == DriveAccessDenied) {
        reportError("Access denied: " + path + " was not read; its entries are kept");
        return DirectoryRead::Denied;
    }
    if (code == DrivePathNotFound)
        return DirectoryRead::Vanished;
    if (code != DriveNoMoreFiles)
        fatalError("Can't interpret error return code");

    LeftOut left;
    for (const DirEntry& e : entries) {
        int kind = e.attributes % 32;
        if (kind == 0) {
            addFile(e);
        } else if (kind <= 7) {
            if (options.includeHiddenFiles)
                addFile(e);
            else
                ++left.files;
        } else if (kind >= 16 && kind <= 23) {
            if (!e.name.empty() && e.name[0] == '.')
                continue;
            if (kind != 16 && !options.includeHiddenSubdirs) {
                ++left.subdirs;
                continue;
            }
            std::string child = path + e.name.str() + "\\";
            if (child.size() > longestPath)
                ++left.tooDeep;
            else
                pending.push_back(std::move(child));
        }
    }
    reportLeftOut(left);
    return DirectoryRead::Read;
}

} // namespace velkor
