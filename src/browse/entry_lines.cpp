// The line callbacks of the browser for volumes, subdirectories, files and members.
#include "browse/entry_lines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.h"
#include "browse/browsed_entries.h"
#include "browse/entry_header.h"
#include "catalog/catalog.h"
#include "catalog/long_name_store.h"
#include "platform/cp437.h"
#include "ui/dates.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// The two code page 437 characters before a member's name, by the kind of its archive.
std::string_view treeCharacters(int memberKind) {
    static constexpr char tree[12][3] = {
        {' ', ' ', 0},       {'\xC3', '\xC4', 0}, // ARC
        {'\xCC', '\xCD', 0},                      // ZIP
        {'\xC6', '\xCD', 0},                      // PAK
        {'\xC6', '\xF0', 0},                      // ZOO
        {'\xC7', '\xC4', 0},                      // LBR
        {'\xC7', '\xF0', 0},                      // LZH
        {'\xC3', '\xCD', 0},                      // tar
        {'\xCC', '\xC4', 0},                      // 7z
        {'\xC3', '\xF0', 0},                      // RAR
        {'\xCC', '\xF0', 0},                      // CAB
        {'\xC7', '\xCD', 0},                      // cpio, ISO, xar
    };
    return std::string_view(tree[memberKind >= 1 && memberKind <= 11 ? memberKind : 0], 2);
}

std::string volumeName(const VolumeRec* volume) {
    return volume ? fitted(volume->name.view(), 11) : std::string();
}

// The date of the highlighted file on the counter row; cursor and window are kept.
void writeFileDate(const FileRec& file) {
    ScreenWindow kept = screen.window;
    int x = whereX();
    int y = whereY();
    setWindow(1, 1, ScreenColumns, screen.rows);
    setAttribute(color(NormalText));
    gotoXY(2, screen.rows - 1);
    writeText(formatDateTime(file.dateTime));
    setWindow(kept.left, kept.top, kept.right, kept.bottom);
    gotoXY(x, y);
}

// Free space in thousands of bytes, rounded, in 7 positions; past 9,999,999 thousand in
// the units of a size, so that the label stays in its place.
std::string freeThousands(std::int64_t bytes) {
    long long thousands = (bytes + 500) / 1000;
    if (thousands <= 9999999)
        return rightAligned(thousands, 7);
    return sizeInWidth(bytes, 7);
}

} // namespace

ColorRole stateColor(int state) {
    return state >= Unchanged && state <= Deleted ? static_cast<ColorRole>(state) : UnchangedFile;
}

void drawVolumeLine(int position, ColorRole role) {
    VolumeRec* volume = volumeAt(position);
    if (!volume)
        return;
    catalog.currentVolume = volume;
    setAttribute(color(NormalText));
    if (role == MenuSelected)
        drawEntryHeader(volume->keywords, volume->description, "");
    writeText(freeThousands(freeSpace(*volume)) + " " + volumeName(volume));
}

// The subdirectory's path with each component that has a long name in its place, shown
// through the code page; the DOS path when none has one. One pass over the volume's chain:
// the subdirectories above it are those whose paths begin its own.
std::string longPathOf(const VolumeRec* volume, const SubdirRec& subdir) {
    std::string path = fullPath(subdir);
    if (!volume || longNameCount() == 0)
        return path;
    std::vector<std::pair<std::size_t, std::string_view>> named; // path length, long name
    for (const SubdirRec* s = volume->firstSubdir; s; s = s->next) {
        std::string_view name = longName(*s);
        if (name.empty() || path.compare(0, s->pathHead.size(), s->pathHead.view()) != 0)
            continue;
        const std::string above = fullPath(*s);
        if (above.size() <= path.size() && path.compare(0, above.size(), above) == 0)
            named.emplace_back(above.size(), name);
    }
    if (named.empty())
        return path;
    std::string shown = "\\";
    for (std::size_t from = 1; from < path.size();) {
        std::size_t end = path.find('\\', from);
        if (end == std::string::npos)
            end = path.size() - 1;
        std::string_view component = std::string_view(path).substr(from, end - from);
        for (const auto& [length, name] : named)
            if (length == end + 1)
                component = name;
        shown += component.data() == path.data() + from ? std::string(component)
                                                        : utf8ToCp437Shown(component);
        shown += '\\';
        from = end + 1;
    }
    return shown;
}

void drawSubdirLine(int position, ColorRole role) {
    SubdirRec* subdir = subdirAt(position);
    if (!subdir)
        return;
    catalog.currentSubdir = subdir;
    VolumeRec* volume = subdirVolumeAt(position);
    if (catalog.showingFindResults)
        catalog.currentVolume = volume;
    if (role == MenuSelected) {
        setAttribute(color(NormalText));
        drawEntryHeader(subdir->keywords, subdir->description, volumeName(volume),
                        longName(*subdir));
    } else {
        setAttribute(color(stateColor(subdir->state)));
    }
    // The long path where it fits the column, else the catalogue's.
    std::string path = longPathOf(volume, *subdir);
    writeText(fitted(path.size() <= 39 ? path : fullPath(*subdir), 39));
}

void drawFileLine(int position, ColorRole role) {
    FileRec* file = fileAt(position);
    if (!file)
        return;
    catalog.currentFile = file;
    if (role == MenuSelected) {
        VolumeRec* volume = fileVolume(*file);
        SubdirRec* subdir = fileSubdir(*file);
        if (catalog.showingFindResults) {
            catalog.currentVolume = volume;
            catalog.currentSubdir = subdir;
        }
        std::string title = volumeName(volume);
        if (subdir)
            title += fullPath(*subdir);
        setAttribute(color(stateColor(subdir ? subdir->state : Unchanged)));
        drawEntryHeader(file->keywords, file->description, title, longName(*file));
        writeFileDate(*file);
        setAttribute(color(MenuSelected));
    } else {
        setAttribute(color(stateColor(file->state)));
    }
    std::string line;
    if (file->memberKind != NotMember) {
        line = ' ';
        line += treeCharacters(file->memberKind);
    }
    line += fitted(file->name.view(), 12);
    line += sizeInWidth(fileSize(*file), file->memberKind == NotMember ? 11 : 8);
    writeText(line);
}

} // namespace velkor
