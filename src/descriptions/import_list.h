// Turning a plain list of file names and descriptions into description records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkor {

struct ImportedList {
    std::string records; // one record per file, in the list's order
    int recordCount = 0;
    std::vector<int> rejectedLines; // lines that are not a name and a description
};

// Each line is a file name, blanks and its description; a line starting with a blank or
// "|" continues the previous description (joined with one blank). Names are upper-cased and
// split into base (up to 8) and extension (up to 3); the six characters are blanks and the
// date is yymmdd. Empty lines are skipped; any other line that does not start with a valid
// name followed by a description, and a continuation with no entry before it, is listed in
// rejectedLines (counting from 1) and skipped, with its continuations. Lines may end in LF
// or CR LF.
ImportedList importFileList(std::string_view list, std::string_view yymmdd);

} // namespace velkor
