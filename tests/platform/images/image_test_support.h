// Making disk images with the real tools and reading back what those tools list of them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/drives.h"

namespace velkor {

// Runs a shell command (stderr merged) and gives its output; exitCode gets its status.
std::string runCommand(const std::string& command, int* exitCode = nullptr);
// Runs a command that must succeed; false (and the output in failure) otherwise.
bool runTool(const std::string& command, std::string* failure = nullptr);
// True when every program is on the PATH.
bool toolsInstalled(std::initializer_list<const char*> programs);
// The argument quoted for the shell.
std::string shellQuoted(const std::string& text);

// One entry of an `mdir -a` listing.
struct MdirEntry {
    std::string name; // NAME.EXT as DOS lists it, upper case
    bool directory = false;
    std::int64_t size = 0;
    std::string date; // YYYY-MM-DD
    std::string time; // H:MM
};

// The entries of one directory listed by `mdir -a`, and its label and free space.
std::vector<MdirEntry> parseMdirEntries(const std::string& output);
// The label `mdir` names ("" when it says the volume has no label), trailing blanks removed.
std::string mdirLabel(const std::string& output);
// The "bytes free" figure of `mdir`; -1 when it is missing.
std::int64_t mdirFreeBytes(const std::string& output);
// The data area of the volume `minfo` describes, in bytes: its clusters times their size.
std::int64_t minfoTotalBytes(const std::string& output);

// A listed entry in mdir's terms, to compare with what mdir printed.
MdirEntry asMdir(const DirEntry& e);

} // namespace velkor
