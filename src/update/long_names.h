// The host names of what the scan lists, kept as descriptions of the entries new to the
// catalogue whose catalogue names are short forms of them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace velkor {

struct DescLine;
struct FileRec;

// The long names (UTF-8) of the entries the walk has listed and not merged yet, where they are
// not the catalogue names: the new file records of the directory just read, and the
// subdirectories waiting to be read, by DOS path.
struct LongNames {
    std::unordered_map<const FileRec*, std::string> files;
    std::unordered_map<std::string, std::string> subdirs;
};

// The long name as a new description: its UTF-8 shown through code page 437 ("?" for what the
// code page lacks and for bytes that are no UTF-8, a blank for control codes), cut to 255
// characters, in lines of 40 (the last may be shorter).
DescLine* longNameDescription(std::string_view utf8);

} // namespace velkor
