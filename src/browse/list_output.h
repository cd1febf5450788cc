// The output of one listing, the print file or the printer, written through one buffer,
// with the page state the line formats keep.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace velkor {

class Printer;

// The page length of a listing written together: its pages never break by themselves.
inline constexpr int NoPageBreaks = 32767;

struct ListOutput {
    int fd = -1;                // the print file, when it is the output
    Printer* printer = nullptr; // the printer, when it is the output
    std::string buffer;         // text not yet handed to the output
    bool failed = false;        // a write went wrong; nothing more is written
    int lineCount = 0;          // lines on the current page, as the formats count them
    int pageLength = 60;
    // The text goes out as UTF-8 (the command line in a UTF-8 locale): the catalogue's CP437
    // text converted, long names as they are. Otherwise CP437, long names shown in it.
    bool utf8 = false;
    bool withoutControls = false; // control characters in the text become "?" (a terminal)
};

// True while the output is the open print file or printer.
inline bool listOutputOpen(const ListOutput& out) {
    return out.fd >= 0 || out.printer;
}

// Hands the buffer to the output; on an error failed is set and the buffer dropped.
void flushListOutput(ListOutput& out);

// Appends CP437 text to the buffer, handing it on in large pieces.
inline void putListText(ListOutput& out, std::string_view text) {
    if (out.utf8)
        appendCp437AsUtf8(out.buffer, text);
    else
        out.buffer.append(text);
    if (out.buffer.size() >= (std::size_t{1} << 16))
        flushListOutput(out);
}

// Appends a long name (UTF-8, any bytes kept): as it is to UTF-8 output, else as the CP437
// characters that show it.
void putLongNameText(ListOutput& out, std::string_view longName);

// A line end: carriage return and line feed.
inline void putLineEnd(ListOutput& out) {
    putListText(out, "\r\n");
}

// Adds n lines to the page's count. The count stops at NoPageBreaks, so that a listing
// written together never reaches a page break however long it is.
inline void countLines(ListOutput& out, int n) {
    out.lineCount = out.lineCount > NoPageBreaks - n ? NoPageBreaks : out.lineCount + n;
}

// Flushes and closes the output; true when every byte was written. The output is closed
// and the buffer empty afterwards, whatever happened.
bool closeListOutput(ListOutput& out);

} // namespace velkor
