// The option file: 38 text lines holding every field of Options.
#pragma once

#include <string>
#include <string_view>

namespace velkor {

// Reads the file named shell.optionFileName into options. A file that cannot be opened
// offers, with a warning, to create a default one through the first-run setup (Esc) or to
// name another (Enter); a file that cannot be read ends the program through fatalError
// with "Error reading " + the name. A screenLines below 14 or above 50 is read as 25.
void readOptionFile();

// Writes options to shell.optionFileName, replacing the file only once the new one is
// complete; when that fails, reports "Could not write option file." and keeps the old file.
void writeOptionFile();

// The option file text of the current options: 38 lines, each ended by CR LF.
std::string formatOptionFile();

// Fills options from option file text as readOptionFile does (a screenLines below 14 or
// above 50 becomes 25); false when a number line holds something that is not an integer.
bool parseOptionFile(std::string_view text);

} // namespace velkor
