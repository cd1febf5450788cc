// The names of the description file and of its index.
#pragma once

#include <string>
#include <string_view>

namespace velkor {

// The name with ".DSC" appended when its last component (after the last "\" or "/") holds
// no "."; a dot in a folder name does not count as an extension.
std::string withDescriptionExtension(std::string_view name);

// The index of a description file: the name up to the first "." of its last component (the
// whole name when there is none) followed by ".NDX".
std::string indexFileNameFor(std::string_view descriptionName);

} // namespace velkor
