// The printer seam: the device "PRN", opened for writing text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velkor {

// Asked when a key waits while printing waits for the print command: reads the key and
// tells whether the user wants printing stopped.
using StopPrintingQuestion = bool (*)();

class Printer {
  public:
    virtual ~Printer() = default;
    // Opens the printer for one listing; true when it is ready to take text. A printer
    // still open from an earlier listing is closed first. askStop (may be null) is asked
    // whenever a key comes while a write or the end waits for the printer.
    virtual bool open(StopPrintingQuestion askStop) = 0;
    // Hands the bytes on; false once they cannot all be delivered (the printer stopped
    // taking them, or the user stopped printing), and for every write after that until the
    // next open.
    virtual bool write(std::string_view bytes) = 0;
    // Ends the listing and leaves the printer closed; true when every byte written since
    // open reached the printer and it reported no error.
    virtual bool close() = 0;
    // Ends a listing that is under way at once, on the way out of the program: the print
    // command is ended rather than left waiting for the rest. Nothing when none is open.
    virtual void abandon() = 0;
};

// The real printer: a pipe into the print command, the environment variable
// VELKOR_PRINTER run as a shell command line (it is the user's own setting, as PAGER is;
// the listing is its input and nothing is ever added to it), else lpr; its output is
// discarded. Ready means the command could be started. A command that ends before it has
// read every byte, or ends with an exit code other than 0, is a write error; no child is
// left behind and SIGPIPE never reaches the program. Every wait for the command (a full
// pipe, the bytes it has not read yet, its end) also waits for a key, and a noted ending
// signal is acted on there: a command that never reads cannot hold the program.
Printer& pipePrinter();

// The command the printer runs for the value of VELKOR_PRINTER: /bin/sh -c with the
// text, or lpr when it holds nothing but blanks.
std::vector<std::string> printCommand(std::string_view text);

} // namespace velkor
