// The command line's --list and --find: the catalogue file written to standard output.
#pragma once

#include <string>

namespace velkor {

struct ListRequest {
    std::string pattern;     // --find: the name pattern
    std::string catalogName; // empty: the option file's catalogue name
    std::string optionFile;  // empty: VELK.OPT
};

// Writes the listing of the catalogue file to standard output through the line formats of
// the option file, together, byte for byte as the full screen writes it to a print file;
// in a UTF-8 locale its text as UTF-8, long names as they are.
// The exit code: 0 done; 1 when the file holds no volumes, or the option file or the
// catalogue could not be read, or standard output could not be written (the message on
// standard error).
int runList(const ListRequest& request);

// Writes one line for each catalogued file or member whose name or long name matches the
// pattern as the Find menu's name search matches it (upper-cased; "*" and "?" wildcards,
// else the whole name; read as UTF-8 in a UTF-8 locale): volume, path and name (as UTF-8 in
// a UTF-8 locale), size, date and time, separated by tabs, in catalogue order
// with the members after their archive; a member's path runs through its archive's name.
// The exit code: 0 some matched; 1 none did (nothing written), or the option file or the
// catalogue could not be read, or standard output could not be written (the message on
// standard error).
int runFind(const ListRequest& request);

} // namespace velkor
