// The dialogue for the catalogue file, the description file and the viewer program.
#pragma once

#include <string>
#include <string_view>

namespace velkor {

// The name with the extension appended when it holds no "." (an empty name becomes just
// the extension).
std::string withDefaultExtension(std::string_view name, std::string_view extension);

// Asks the three names in turn, upper-cased: the catalogue file (".CAT" when it has no
// extension) with whether to read it at startup, the description file (".DSC"), the viewer
// (empty gives COMSPEC, else "COMMAND.COM"). Esc in a field ends the dialogue, that field
// keeping its value and the earlier ones their new values.
void askFileNames();

} // namespace velkor
