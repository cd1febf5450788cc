// One entry line of a listing: the fields of a volume, subdirectory, file or member in the
// order of a line format.
#include <string>

#include "base/text.h"
#include "browse/list_lines.h"
#include "catalog/catalog.h"
#include "catalog/long_name_store.h"
#include "ui/dates.h"

namespace velkor {

namespace {

// The text cut to width and padded with blanks to it, without a temporary string.
void putFitted(ListOutput& out, std::string_view text, std::size_t width) {
    // After the cut text.size() is at most width, so the subtraction below cannot wrap: "ABC" in
    // width 11 gets 8 blanks. Widths are counted in CP437 bytes, before any conversion to UTF-8,
    // which keeps the columns aligned in both outputs.
    text = text.substr(0, width);
    putListText(out, text);
    out.buffer.append(width - text.size(), ' ');
}

// Blanks are the same byte in either encoding, so they go straight into the buffer; the size test
// that hands it on comes with the next putListText.
void putBlanks(ListOutput& out, std::size_t width) {
    out.buffer.append(width, ' ');
}

void putNumber(ListOutput& out, bool present, long long value) {
    if (present)
        putListText(out, rightAligned(value, 9));
    else
        putBlanks(out, 9);
}

// The entry a line is for: the deepest one it has.
template <typename Chain>
Chain* chainOf(Chain* VolumeRec::*ofVolume, Chain* SubdirRec::*ofSubdir, Chain* FileRec::*ofFile,
               const VolumeRec* volume, const SubdirRec* subdir, const FileRec* file) {
    // The first entry present decides, even when its own chain is empty: a file without keywords
    // prints none rather than those of its subdirectory.
    if (file)
        return file->*ofFile;
    if (subdir)
        return subdir->*ofSubdir;
    return volume ? volume->*ofVolume : nullptr;
}

// Seven keywords of 11 columns fill one printed line of 80.
void putKeywords(ListOutput& out, const KeywordRec* keyword) {
    int count = 0;
    for (; keyword; keyword = keyword->next, ++count) {
        putFitted(out, keyword->text.view(), 10);
        putListText(out, " ");
    }
    // No line end is written between keywords; the count allows for the wrapping at 80 columns. 6
    // keywords add nothing, 7 add 1 and 15 add 2. As this follows the text, it affects only a
    // later page break.
    countLines(out, count / 7);
}

// Two description lines of 40 fill one printed line of 80.
void putDescription(ListOutput& out, const DescLine* line) {
    int count = 0;
    for (; line; line = line->next, ++count)
        putListText(out, line->text.view());
    // Rounded down as well: 5 description lines add 2.
    countLines(out, count / 2);
}

void putDate(ListOutput& out, bool present, PackedDateTime d) {
    if (present)
        putListText(out, formatDate(d));
    else
        putBlanks(out, 8);
}

void putTime(ListOutput& out, bool present, PackedDateTime d) {
    if (present)
        putListText(out, formatTime(d));
    else
        putBlanks(out, 8);
}

void putSubdirPath(ListOutput& out, const SubdirRec* subdir) {
    if (!subdir) {
        putBlanks(out, 67);
        return;
    }
    putListText(out, subdir->pathHead.view());
    std::size_t length = subdir->pathHead.size();
    if (subdir->pathTail) {
        putListText(out, subdir->pathTail->text.view());
        length += subdir->pathTail->text.size();
    }
    // A path longer than 67 is printed whole and pushes later columns right; the test keeps the
    // unsigned subtraction from wrapping. A head of 23 and a tail of 20 leave 24 blanks.
    putBlanks(out, length < 67 ? 67 - length : 0);
}

} // namespace

void printEntryLine(ListOutput& out, std::string_view format, const VolumeRec* volume,
                    const SubdirRec* subdir, const FileRec* file, const FileRec* archive) {
    // The page is tested once, before the entry, so an entry of several printed lines is not split
    // by this test. With pageLength 60 and a plain one-line format, the first page's heading
    // leaves 2, 59 lines bring the count to 61, and the next line starts a new page.
    if (out.lineCount > out.pageLength)
        printHeading(out, format);
    else
        countLines(out, 1);
    bool keywordsDone = false;
    bool descriptionDone = false;
    for (char letter : format) {
        switch (letter) {
        case ' ':
            putListText(out, " ");
            break;
        case '/':
            putLineEnd(out);
            countLines(out, 1);
            break;
        // printHeading gives P an empty title, so the whole format can be passed without
        // recursion. It also sets lineCount afresh, dropping what this entry had counted.
        case 'P':
            printHeading(out, format);
            break;
        case 'V':
            putFitted(out, volume ? volume->name.view() : std::string_view(), 11);
            break;
        case 'f':
            // Arguments are evaluated before putNumber looks at present, so the null test has to
            // stand here as well.
            putNumber(out, volume, volume ? freeSpace(*volume) : 0);
            break;
        case 'u':
            putNumber(out, volume, volume ? usedSpace(*volume) : 0);
            break;
        case 'U':
            putDate(out, volume, volume ? volume->lastUpdated : PackedDateTime());
            break;
        case 'r':
            putTime(out, volume, volume ? volume->lastUpdated : PackedDateTime());
            break;
        case 'S':
            putSubdirPath(out, subdir);
            break;
        case 'T':
            // Only the head of the path is used; a tail never shows in this column.
            putFitted(out, subdir ? subdir->pathHead.view() : std::string_view(), 23);
            break;
        case 'F':
            putFitted(out, file ? file->name.view() : std::string_view(), 12);
            break;
        case 's':
            putNumber(out, file, file ? fileSize(*file) : 0);
            break;
        case 'd':
            putDate(out, file, file ? file->dateTime : PackedDateTime());
            break;
        case 't':
            putTime(out, file, file ? file->dateTime : PackedDateTime());
            break;
        case 'L':
            putFitted(out, file && archive ? archive->name.view() : std::string_view(), 12);
            break;
        case 'K':
            if (!keywordsDone)
                putKeywords(out, chainOf(&VolumeRec::keywords, &SubdirRec::keywords,
                                         &FileRec::keywords, volume, subdir, file));
            keywordsDone = true;
            break;
        case 'N':
            // Long names go through their own function because they are UTF-8, not CP437. They are
            // not padded, so fields after N have no fixed column, and a volume line prints nothing
            // here.
            if (file)
                putLongNameText(out, longName(*file));
            else if (subdir)
                putLongNameText(out, longName(*subdir));
            break;
        case 'D':
            if (!descriptionDone)
                putDescription(out, chainOf(&VolumeRec::description, &SubdirRec::description,
                                            &FileRec::description, volume, subdir, file));
            descriptionDone = true;
            break;
        default:
            // The heading shows such a letter as itself, while entry lines show "?" in its one
            // column.
            putListText(out, "?");
            break;
        }
    }
    // This line was already counted at the start, or follows a fresh heading, so nothing is added
    // here.
    putLineEnd(out);
}

} // namespace velkor
