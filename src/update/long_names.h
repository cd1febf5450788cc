// The host names of the subdirectories the scan has listed and not read yet, and the long
// name shown through code page 437.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace velkor {

struct DescLine;

// The long names (UTF-8) of the subdirectories waiting to be read, by DOS path, where they
// are not the catalogue names. (The new file records carry theirs in the long-name store.)
struct LongNames {
    std::unordered_map<std::string, std::string> subdirs;
};

// The long name as description lines: its UTF-8 shown through code page 437 ("?" for what
// the code page lacks and for bytes that are no UTF-8, a blank for control codes), cut to 255
// characters, in lines of 40 (the last may be shorter).
DescLine* longNameDescription(std::string_view utf8);

struct SubdirIndex;

// The DOS path with each component in its long name where one is known (the catalogue's
// subdirectory of that path, or longNames for one not read yet), shown through the code
// page: "\PHOTOS~1\" as "\Photos 2023\".
std::string longPathShown(const std::string& path, SubdirIndex& subdirs,
                          const LongNames& longNames);

} // namespace velkor
