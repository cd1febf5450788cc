// The heading of a line format: each letter's column title, on a page of its own.
#include <string>

#include "browse/list_lines.h"
#include "ui/dates.h"

namespace velkor {

namespace {

// The title of the column a format letter prints; P has none, a letter of no field is its
// own title. "/" is handled by the caller.
std::string_view columnTitle(const char& letter) {
    switch (letter) {
    case ' ':
        return " ";
    case 'P':
        return "";
    case 'V':
        return "Volume     ";
    case 'f':
        return "     Free";
    case 'u':
        return "     Used";
    case 'U':
        return " Updated";
    case 'r':
        return "  Time  ";
    case 'S':
        return "Subdirectory                                                       ";
    case 'T':
        return "Subdirectory (trunc.)  ";
    case 'F':
        return "File name   ";
    case 's':
        return "     Size";
    case 'd':
        return "  Date  ";
    case 't':
        return "  Time  ";
    case 'L':
        return "Library name";
    case 'N':
        return "Long name";
    case 'K':
        return "Keywords ";
    case 'D':
        return "Description";
    default:
        return std::string_view(&letter, 1);
    }
}

} // namespace

void printHeading(ListOutput& out, std::string_view format) {
    if (out.lineCount > 2) {
        putListText(out, "\f");
        putListText(out, formatDate(nowPacked()));
        putLineEnd(out);
    }
    out.lineCount = 2;
    for (const char& letter : format) {
        if (letter == '/') {
            putLineEnd(out);
            countLines(out, 1);
        } else {
            putListText(out, columnTitle(letter));
        }
    }
    putLineEnd(out);
    putLineEnd(out);
}

} // namespace velkor
