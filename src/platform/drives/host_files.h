// Names typed in the program's file-name fields, resolved to files of this machine.
#pragma once

#include <string>
#include <string_view>

namespace velkor {

// Resolves a DOS-style name ("\" or "/" between components, an optional leading "X:" for
// the root of drive X) component by component: an exact match wins, else the first match
// ignoring case; a component that does not exist yet is used as typed. Empty for a drive
// letter that is not mapped, so that nothing is opened or created for it.
std::string resolveHostPath(std::string_view name);

// The program a typed command name stands for, found the way typed file names are: a name
// with a path (or a drive) through resolveHostPath, a bare name in the folders of PATH in
// order, each matched exactly, else ignoring case (the upper-cased LESS finds less). Only
// an executable file counts; empty when there is none.
std::string findProgram(std::string_view name);

} // namespace velkor
