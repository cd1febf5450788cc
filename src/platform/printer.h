// The printer seam: the device "PRN", opened for writing text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkor {

class Printer {
  public:
    virtual ~Printer() = default;
    // Opens the printer for one listing; true when it is ready to take text. A printer
    // still open from an earlier listing is closed first.
    virtual bool open() = 0;
    // Hands the bytes on; false once they cannot all be delivered (the printer stopped
    // taking them), and for every write after that until the next open.
    virtual bool write(std::string_view bytes) = 0;
    // Ends the listing and leaves the printer closed; true when every byte written since
    // open reached the printer and it reported no error.
    virtual bool close() = 0;
};

// The real printer: a pipe into the print command, the environment variable
// VELKOR_PRINTER split into words (else lpr), run without a shell with its output
// discarded. Ready means the command could be started. A command that ends before it has
// read every byte, or ends with an exit code other than 0, is a write error; no child is
// left behind and SIGPIPE never reaches the program.
Printer& pipePrinter();

// The words of a print command: text split at blanks and tabs, with no quoting; {"lpr"}
// when it holds no word.
std::vector<std::string> printCommandWords(std::string_view text);

} // namespace velkor
