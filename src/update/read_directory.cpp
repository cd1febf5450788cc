// One directory listed into new file records, with the hidden and too-deep counts.
#include "update/read_directory.h"

#include "base/fatal_error.h"
#include "base/options.h"
#include "catalog/catalog.h"
#include "catalog/long_name_store.h"
#include "platform/drives.h"
#include "ui/frame.h"
#include "ui/questions.h"
#include "ui/screen.h"
#include "update/scan_notes.h"

namespace velkor {

namespace {

// Turns the listing of one drive directory into new file records and a queue of subdirectory paths
// still to read. The listing's return code decides first: some failures end the call with a result
// for the caller, an unknown one ends the program. Files that pass go through addFile into the
// caller's table, subdirectories that pass go onto pending. Whatever is refused for being hidden
// or too deep is counted in a LeftOut, and the counts are reported together once the entries are
// done.
constexpr std::size_t LongestPath = 67;

struct LeftOut {
    int files = 0;
    int subdirs = 0;
    int tooDeep = 0;
};

void addFile(const DirEntry& e, FileTable& fresh) {
    FileRec* rec = newFileRec();
    rec->name = padded<12>(e.name.view());
    rec->dateTime = e.dateTime;
    // The larger of the two sizes wins, so an entry with fullSize 0 and size 1200 is stored as
    // 1200.
    setFileSize(*rec, std::max<std::int64_t>(e.fullSize, e.size));
    rec->state = Added;
    rec->memberKind = NotMember;
    fresh.append(rec);
    catalog.currentFile = rec;
    if (!e.longName.empty())
        setLongName(*rec, e.longName);
}

void noteLeftOut(const std::string& path, const LeftOut& left) {
    if (left.files)
        noteScan(ScanNote::HiddenFiles, path, left.files);
    if (left.subdirs)
        noteScan(ScanNote::HiddenSubdirs, path, left.subdirs);
    if (left.tooDeep)
        noteScan(ScanNote::NestedTooDeeply, path, left.tooDeep);
}

void reportLeftOut(const std::string& path, const LeftOut& left) {
    // With nothing left out the user is not stopped to press Enter.
    if (!left.files && !left.subdirs && !left.tooDeep)
        return;
    noteLeftOut(path, left);
    // The cursor is placed once; each report ends its own line, so those shown follow one another
    // without gaps.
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

bool walkTakesFile(const DirEntry& entry) {
    const int kind = entry.attributes &
                     (AttrReadOnly | AttrHidden | AttrSystem | AttrVolumeLabel | AttrDirectory);
    if (kind & (AttrDirectory | AttrVolumeLabel))
        return false;
    // Any of read-only, hidden or system makes kind nonzero. A file with just the archive bit
    // still gives 0 and is taken whatever the options say.
    return kind == 0 || options.includeHiddenFiles;
}

bool walkEnters(const DirEntry& entry, const std::string& dosPath) {
    const int kind = entry.attributes &
                     (AttrReadOnly | AttrHidden | AttrSystem | AttrVolumeLabel | AttrDirectory);
    if ((kind & (AttrDirectory | AttrVolumeLabel)) != AttrDirectory)
        return false;
    // Looking at the first character drops both "." and "..", which would lead the walk back into
    // directories it has already read.
    if (!entry.name.empty() && entry.name[0] == '.')
        return false;
    if (kind != AttrDirectory && !options.includeHiddenSubdirs)
        return false;
    // The length includes the closing backslash: "\DOS\" counts 5. A path of 67 characters is
    // entered, one of 68 is not.
    return dosPath.size() <= LongestPath;
}

DirectoryRead readDirectory(const ScanPosition& position, FileTable& fresh,
                            std::vector<std::string>& pending, LongNames* longNames) {
    static std::vector<DirEntry> entries; // kept from directory to directory: no allocation each
    const std::string& path = position.path;
    showScreenMessage(path);
    showAtMiddle(-1, catalog.currentVolume->name.view());
    showAtMiddle(2, "Reading");
    // Emptied before the listing, so a Denied or Vanished result never leaves the previous
    // directory's files in the table.
    fresh.clear();

    int code = listDirectory(position.drive, path, entries);
    if (code == DriveAccessDenied) {
        noteScan(ScanNote::AccessDenied, path);
        reportError("Access denied: " + path + " was not read; its entries are kept");
        return DirectoryRead::Denied;
    }
    if (code == DriveReadFault) {
        noteScan(ScanNote::ReadError, path);
        reportError("Read error: " + path + " was not read; its entries are kept");
        return DirectoryRead::Denied;
    }
    if (code == DrivePathNotFound)
        return DirectoryRead::Vanished;
    // DriveNoMoreFiles is the normal end here: the listing ran through to its last entry.
    if (code != DriveNoMoreFiles)
        fatalError("Can't interpret error return code");

    LeftOut left;
    for (const DirEntry& e : entries) {
        // The archive bit and those above it say nothing of what an entry is; a volume label
        // is never catalogued, and read-only, hidden or system makes an entry count as hidden.
        const int kind = e.attributes &
                         (AttrReadOnly | AttrHidden | AttrSystem | AttrVolumeLabel | AttrDirectory);
        const int what = kind & (AttrDirectory | AttrVolumeLabel);
        // An entry with the volume label bit matches neither branch and is dropped without being
        // counted.
        if (what == 0) {
            if (walkTakesFile(e))
                addFile(e, fresh);
            else
                ++left.files;
        } else if (what == AttrDirectory) {
            if (!e.name.empty() && e.name[0] == '.')
                continue;
            // Tested ahead of walkEnters to tell the reasons apart: after this and the dot test,
            // only the path length can make walkEnters refuse.
            if (kind != AttrDirectory && !options.includeHiddenSubdirs) {
                ++left.subdirs;
                continue;
            }
            // The path must end in a backslash for this to work: "\DOS\" and "BIN" give
            // "\DOS\BIN\".
            std::string child = path + e.name.str() + "\\";
            if (!walkEnters(e, child))
                ++left.tooDeep;
            else {
                // Has to come before the push, which moves the string out of child and would leave
                // no key to store under.
                if (longNames && !e.longName.empty())
                    longNames->subdirs[child] = e.longName;
                pending.push_back(std::move(child));
            }
        }
    }
    reportLeftOut(path, left);
    return DirectoryRead::Read;
}

} // namespace velkor
