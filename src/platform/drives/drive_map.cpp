// Reading the drive map and making the default one.
#include "platform/drives/drive_map.h"

#include <algorithm>
#include <cctype>

namespace velkor {

namespace {

// The view is narrowed in place, nothing is copied. Stripping a trailing "\r" here lets a map with
// CRLF line ends read the same. The casts matter because isspace is undefined for the negative
// chars that UTF-8 bytes can become.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// A # opens a comment only at the start of the line or after a blank, so "D: /srv/a#b" keeps its
// whole path while "D: /srv/a #b" loses the end.
std::string_view withoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}

std::string cutToRow(std::string w) {
    if (w.size() > 76)
        w.resize(76);
    return w;
}

std::string warningFor(std::string_view mapName, int number, std::string_view line) {
    return cutToRow(std::string(mapName) + " line " + std::to_string(number) +
                    " is not a drive and is ignored: " + std::string(line));
}

// A map of thousands of junk lines would otherwise ask for thousands of Enter presses.
std::vector<std::string> summarized(std::vector<std::string> lineWarnings,
                                    const std::vector<int>& badLines, std::string_view mapName) {
    // Up to five bad lines keep their own warnings. Six become one text naming the first three
    // "and 3 more", so the three indexes below are in range.
    if (badLines.size() <= 5)
        return lineWarnings;
    std::string w = std::string(mapName) + " lines " + std::to_string(badLines[0]) + ", " +
                    std::to_string(badLines[1]) + ", " + std::to_string(badLines[2]) + " and " +
                    std::to_string(badLines.size() - 3) + " more are not drives and are ignored";
    return {cutToRow(w)};
}

} // namespace

std::string driveMapFileName(std::string_view optionFileName) {
    std::size_t folder = optionFileName.find_last_of("/\\:");
    std::size_t dot = optionFileName.rfind('.');
    // A dot counts only after the last separator: "/etc/app.d/opts" becomes "/etc/app.d/opts.DRV",
    // and "opts.cfg" becomes "opts.DRV".
    if (dot != std::string_view::npos && (folder == std::string_view::npos || dot > folder))
        optionFileName = optionFileName.substr(0, dot);
    return std::string(optionFileName) + ".DRV";
}

DriveMap parseDriveMap(std::string_view text, std::string_view mapName,
                       std::string_view mapFolder) {
    DriveMap map;
    std::vector<std::string> lineWarnings;
    std::vector<int> badLines;
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // A last line without a newline must empty the text: npos + 1 wraps to 0 and would read
        // the same line for ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank and comment lines count too, so the numbers in the warnings are those of the file.
        ++number;
        std::string_view line = trimmed(withoutComment(raw));
        if (line.empty())
            continue;
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
        std::string_view path =
            line.size() > 2 && line[1] == ':' ? trimmed(line.substr(2)) : std::string_view();
        std::string_view label;
        // The blanks around = are required, so a path such as "/mnt/a=b" stays whole. Trimming has
        // already taken the blank after a final =, which is why that form is matched separately
        // below.
        if (std::size_t eq = path.find(" = "); eq != std::string_view::npos) {
            label = trimmed(path.substr(eq + 3));
            path = trimmed(path.substr(0, eq));
        } else if (path.size() > 2 && path.substr(path.size() - 2) == " =") {
            path = trimmed(path.substr(0, path.size() - 2)); // a label left empty
        }
        if (letter < 'A' || letter > 'Z' || path.empty()) {
            lineWarnings.push_back(warningFor(mapName, number, trimmed(raw)));
            badLines.push_back(number);
            continue;
        }
        auto at = static_cast<std::size_t>(letter - 'A');
        // The line number doubles as the mark of a letter already given, as numbering starts at 1.
        // The first line for a letter wins.
        if (map.lines[at] != 0) {
            lineWarnings.push_back(cutToRow(std::string(mapName) + " line " +
                                            std::to_string(number) + " gives " + letter +
                                            ": again and is ignored"));
            badLines.push_back(number);
            continue;
        }
        std::string root(path);
        // A relative path is taken from the map's folder, or left as written when that is empty.
        if (root.front() != '/' && !mapFolder.empty())
            root = std::string(mapFolder) + "/" + root;
        map.roots[at] = root;
        map.labels[at] = std::string(label);
        map.lines[at] = number;
    }
    map.warnings = summarized(std::move(lineWarnings), badLines, mapName);
    return map;
}

DriveMap defaultDriveMap(std::string_view home, std::vector<std::string> mediaMounts) {
    DriveMap map;
    map.roots[2].assign(1, '/');
    if (!home.empty())
        map.roots[3] = std::string(home);
    // A point mounted over again is listed once per mount but is one drive.
    std::sort(mediaMounts.begin(), mediaMounts.end());
    mediaMounts.erase(std::unique(mediaMounts.begin(), mediaMounts.end()), mediaMounts.end());
    // Mounts start at E even when D is left empty for want of a home. They take letters in path
    // order, and those past Z are dropped.
    std::size_t letter = 4;
    for (const std::string& m : mediaMounts)
        if (letter < 26)
            map.roots[letter++] = m;
    return map;
}

// Gaps count: with only C and E mapped the result is 5.
int highestMappedDrive(const DriveMap& map) {
    for (int i = 25; i >= 0; --i)
        if (!map.roots[static_cast<std::size_t>(i)].empty())
            return i + 1;
    return 0;
}

} // namespace velkor
