// Turning a plain list of file names and descriptions into description records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkor {

struct ImportedList {
    std::string records; // one record per file, in the list's order
    int recordCount = 0;
    std::vector<int> rejectedLines;         // lines that are not a name and a description
    std::vector<std::string> repeatedNames; // names given more than once, each once
};

// Each line is a file name, blanks and its description; a line starting with a blank or
// "|" continues the previous description (joined with one blank). The list is UTF-8 (or
// plain ASCII) and is converted to code page 437 as the drive layer converts names. A valid
// 8.3 name is upper-cased; any other name gets the short name the drive listing gives it
// among the list's names, as if they were one folder. Names are split into base (up to 8)
// and extension (up to 3); the six characters are blanks and the date is yymmdd. A name
// given again (in any case) keeps its first description and is listed once in
// repeatedNames. Empty lines are skipped; a name without a description, and a
// continuation with no entry before it, is listed in rejectedLines (counting from 1) and
// skipped, with its continuations. Lines may end in LF or CR LF.
ImportedList importFileList(std::string_view list, std::string_view yymmdd);

} // namespace velkor
