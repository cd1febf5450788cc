// The legend of the format letters and the sample headings of a line format.
#include "options/format_preview.h"

#include <string>

#include "base/options.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/screen.h"
#include "ui/sound.h"

namespace velkor {

namespace {

// Shows what a line format will print: the legend of letters in three columns below the middle
// row, and one sample heading per character of the format from row 2 on. formatPreview drives the
// drawing and asks formatSampleHeading for each character's heading; an empty answer becomes "?"
// and a sound. The legend table and the switch in formatSampleHeading hold the same 18 letters
// separately, so a new letter has to go into both.
struct LegendEntry {
    char letter;
    const char* meaning;
};

// Six rows of up to three entries, at columns 9, 31 and 58; a letter 0 is no entry.
constexpr LegendEntry legend[6][3] = {
    {{' ', "space"}, {'V', "Volume name"}, {'F', "File name"}},
    {{'/', "line feed"}, {'f', "space free"}, {'s', "file size"}},
    {{'P', "Page eject"}, {'u', "space used"}, {'d', "file date"}},
    {{'K', "Keywords"}, {'U', "date Updated"}, {'t', "file time"}},
    {{'D', "Description"}, {'r', "time updated"}, {'L', "Library name"}},
    {{'S', "full Sub. name"}, {'T', "Truncated sub. name"}, {'N', "long Name"}},
};
constexpr int legendColumns[3] = {9, 31, 58};

void drawLegend() {
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 3; ++column) {
            const LegendEntry& entry = legend[row][column];
            if (!entry.letter)
                continue;
            gotoXY(legendColumns[column], shell.middleRow + 2 + row);
            writeText(std::string("\"") + entry.letter + "\" = " + entry.meaning);
        }
    }
}

} // namespace

std::string_view formatSampleHeading(char letter) {
    switch (letter) {
    case ' ':
        return " ";
    // The slash is shown and then the line ends, so the headings of the letters after it start on
    // the next row.
    case '/':
        return "/\r\n";
    case 'P':
        return "\r\n.\r\n.\r\n.\r\n";
    case 'V':
        return "Volume name";
    case 'U':
        return "|Updated";
    // Both times share one heading, so the preview looks the same for either letter.
    case 'r':
    case 't':
        return "|-Time-|";
    case 'f':
        return "|----Free";
    case 'u':
        return "|----Used";
    case 's':
        return "|----Size";
    case 'd':
        return "|-Date-|";
    case 'F':
        return "Filename.ext";
    case 'L':
        return "Library name";
    case 'N':
        return "Long name------>";
    case 'S':
        return "Subdirectory name-------------------------------------------------|";
    case 'T':
        return "Subdirectory (trunc.)-|";
    case 'D':
        return "Description----->";
    case 'K':
        return "Keywords-->";
    // Empty means unknown to formatPreview, which is why the blank above gives " " and not an
    // empty text.
    default:
        return {};
    }
}

void formatPreview(std::string_view format) {
    showScreenMessage("Choose a format for printing:");
    drawLegend();
    // Set after drawLegend, which leaves the cursor in the legend.
    gotoXY(1, 2);
    setAttribute(color(Highlight));
    for (char c : format) {
        std::string_view heading = formatSampleHeading(c);
        if (!heading.empty()) {
            writeText(heading);
            continue;
        }
        writeText("?");
        errorSound();
    }
    setAttribute(color(NormalText));
}

} // namespace velkor
