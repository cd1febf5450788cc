// The lines of a listing as the three line formats lay them out: headings and entry lines.
#pragma once

#include <string_view>

#include "browse/list_output.h"
#include "catalog/records.h"

namespace velkor {

// Writes the heading of format: each letter as its column title. When lines were written
// on the page (lineCount above 2) it first starts a new page: a form feed, today's date
// and a line end. Leaves lineCount 2 plus one for each "/" of the format; the heading line
// is followed by an empty line.
void printHeading(ListOutput& out, std::string_view format);

// Writes one entry line of format for the deepest entry given: the file (with archive, the
// archive file it is a member of, else null), else the subdirectory, else the volume. A
// letter the line has no entry for prints blanks of its field's width; K and D print the
// keywords and description of that deepest entry, once per line. When the page is full
// (lineCount above pageLength) the line starts a new page under format's heading.
void printEntryLine(ListOutput& out, std::string_view format, const VolumeRec* volume,
                    const SubdirRec* subdir, const FileRec* file, const FileRec* archive);

} // namespace velkor
