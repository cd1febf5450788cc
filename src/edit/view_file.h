// Viewing a catalogued file with the viewer program of the options.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"

namespace velkor {

// Asks on which drive the disk is (Esc returns at once; only A to lastDriveLetter, in
// either case, is taken), finds the host file from the drive letter, the subdirectory's
// path and the file's name, and shows it on the terminal with full-screen mode left: a
// viewerProgram that contains "COMMAND.COM" is the built-in TYPE, any other is split at
// blanks into a program and its arguments and run without a shell with the host path as
// one more argument. After a viewer that ended with 0 the user reads what it left and
// presses Enter; other codes are reported ("Couldn't find " + viewerProgram for 2, "Not
// enough memory" for 8, "I don't know what happened" otherwise). A member of an archive
// cannot be shown: "Can't type a member of another file". The caller redraws its view.
void viewFile(const SubdirRec& subdir, const FileRec& file);

// The words of the viewer text, then the host path as one argument.
std::vector<std::string> viewerArguments(std::string_view viewer, const std::string& hostPath);

} // namespace velkor
