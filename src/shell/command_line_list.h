// The command line's --list and --find: the catalogue file written to standard output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/packed_date_time.h"
#include "shell/found_entries.h"

namespace velkor {

// The criteria of --find, each as the Find menu's field would hold it; all given must hold.
struct FindCriteria {
    std::optional<std::string> name;        // --name, or the pattern alone
    std::optional<std::string> keyword;     // --keyword; blank: entries without keywords
    std::optional<std::string> description; // --description; empty: without descriptions
    std::optional<std::string> volume;      // --volume: a name pattern for the volume
    bool sized = false;                     // --size
    std::int64_t smallest = 0, largest = 0;
    bool dated = false; // --date
    PackedDateTime earliest, latest;
    bool copies = false; // --copies
};

struct ListRequest {
    FindCriteria criteria;
    // --format: the listing through the line formats (--list only), or entries.
    bool lines = true;
    EntryFormat format = EntryFormat::Tsv;
    bool raw = false;        // --raw: control characters as they are
    std::string catalogName; // empty: the option file's catalogue name
    std::string optionFile;  // empty: VELK.OPT
};

// Writes the catalogue file to standard output: the listing through the line formats of the
// option file, byte for byte as the full screen writes it to a print file (in a UTF-8 locale
// its text as UTF-8, long names as they are); or, with a format, every entry of the
// catalogue in catalogue order. The exit code: 0 done; 1 when the file holds no volumes, or
// the option file or the catalogue could not be read, or standard output could not be
// written (the message on standard error).
int runList(const ListRequest& request);

// Writes every entry of the catalogue file that all the criteria find, each found as the
// Find menu's criterion finds it (patterns upper-cased, read as UTF-8 in a UTF-8 locale;
// "*" and "?" wildcards; names by their long names too), in the format: volumes,
// subdirectories, files and members in catalogue order, each member after its archive;
// "Multiple copies" in the order of its three lists. Only --copies reads the whole
// catalogue; the others read the file record by record. The exit code: 0 some were found; 1
// none were (nothing written), or the option file or the catalogue could not be read, or
// standard output could not be written (the message on standard error).
int runFind(const ListRequest& request);

} // namespace velkor
