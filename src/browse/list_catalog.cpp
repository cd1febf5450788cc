// Writing the catalogue, or Find's results, as lines of the three line formats.
#include "browse/list_catalog.h"

#include <algorithm>
#include <string>

#include "base/options.h"
#include "base/text.h"
#include "browse/browsed_entries.h"
#include "browse/list_lines.h"
#include "catalog/catalog.h"
#include "catalog/find_results.h"
#include "ui/frame.h"
#include "ui/questions.h"
#include "ui/screen.h"

namespace velkor {

// Walks the catalogue's linked lists, or Find's result tables, and turns each entry into a line
// through printEntryLine, passing null for the levels a line has no entry for. writeListing resets
// the page state, prints the volume heading, runs exactly one of listFindResults, listSeparately
// or listTogether, and closes the output. The walks share the ListOutput, whose failed flag ends
// their main loops. The two catalogue walks also compare each record's address with unlistedEntry
// and skip that record with everything below it.
const void* unlistedEntry = nullptr;

namespace {

// While unlistedEntry is null every real record is listed.
bool listed(const void* entry) {
    return entry != unlistedEntry;
}

std::string_view volumeFormat() {
    return options.volumeLineFormat.view();
}
std::string_view subdirFormat() {
    return options.subdirLineFormat.view();
}
std::string_view fileFormat() {
    return options.fileLineFormat.view();
}

// Roughly how much is left, under the "Creating" message. The blank after the number
// clears the digit a shorter number leaves behind.
void showCountdown(int left) {
    // Row 13, or the last row of a lower window: top 1 and bottom 10 give row 10.
    int row = std::min(13, screen.window.bottom - screen.window.top + 1);
    gotoXY(40, row);
    writeText(rightAligned(left, 3) + " ");
}

void listVolumeLine(ListOutput& out, const VolumeRec* volume) {
    printEntryLine(out, volumeFormat(), volume, nullptr, nullptr, nullptr);
}

void listSubdirLine(ListOutput& out, const VolumeRec* volume, const SubdirRec* subdir) {
    printEntryLine(out, subdirFormat(), volume, subdir, nullptr, nullptr);
}

// A file's line, then one line for each of its members.
void listFileLines(ListOutput& out, const VolumeRec* volume, const SubdirRec* subdir,
                   const FileRec* file) {
    printEntryLine(out, fileFormat(), volume, subdir, file, nullptr);
    // Passing file as the archive lets the L field of a member's line name it. No test of failed
    // is needed here, since flushListOutput merely drops the text after a failure.
    for (const FileRec* member = file->firstMember; member; member = member->next)
        printEntryLine(out, fileFormat(), volume, subdir, member, file);
}

void listFilesOf(ListOutput& out, const VolumeRec* volume, const SubdirRec* subdir) {
    for (const FileRec* file = subdir->firstFile; file && !out.failed; file = file->next)
        if (listed(file))
            listFileLines(out, volume, subdir, file);
}

void listTogether(ListOutput& out) {
    // Replaces the 60 set by writeListing. A break needs lineCount above pageLength, and
    // countLines stops at this same value, so the lines below cannot trigger one.
    out.pageLength = NoPageBreaks;
    // A heading format without "/" leaves lineCount at 2, so the next heading follows on the same
    // page; one "/" leaves 3, and the next heading starts a new page.
    printHeading(out, subdirFormat());
    printHeading(out, fileFormat());
    int n = catalog.volumeTable.count();
    for (int v = 1; v <= n && !out.failed; ++v) {
        showCountdown(n - v);
        const VolumeRec* volume = catalog.volumeTable[v];
        if (!listed(volume))
            continue;
        listVolumeLine(out, volume);
        for (const SubdirRec* subdir = volume->firstSubdir; subdir; subdir = subdir->next) {
            if (!listed(subdir))
                continue;
            listSubdirLine(out, volume, subdir);
            listFilesOf(out, volume, subdir);
        }
    }
}

void listSeparately(ListOutput& out) {
    int n = catalog.volumeTable.count();
    for (int v = 1; v <= n && !out.failed; ++v) {
        // Three passes over the same n volumes share one countdown: with 5 volumes it runs 14 to
        // 10, then 9 to 5, then 4 to 0.
        showCountdown(3 * n - v);
        if (listed(catalog.volumeTable[v]))
            listVolumeLine(out, catalog.volumeTable[v]);
    }
    // Every volume line has raised lineCount above 2, so this heading opens a new page; if no
    // volume was listed it may follow the first heading directly.
    printHeading(out, subdirFormat());
    for (int v = 1; v <= n && !out.failed; ++v) {
        showCountdown(2 * n - v);
        const VolumeRec* volume = catalog.volumeTable[v];
        if (!listed(volume))
            continue;
        for (const SubdirRec* subdir = volume->firstSubdir; subdir; subdir = subdir->next)
            if (listed(subdir))
                listSubdirLine(out, volume, subdir);
    }
    printHeading(out, fileFormat());
    for (int v = 1; v <= n && !out.failed; ++v) {
        showCountdown(n - v);
        const VolumeRec* volume = catalog.volumeTable[v];
        if (!listed(volume))
            continue;
        // Subdirectory lines are not repeated in this section, but each file line still receives
        // its volume and subdirectory for the fields that print them.
        for (const SubdirRec* subdir = volume->firstSubdir; subdir; subdir = subdir->next)
            if (listed(subdir))
                listFilesOf(out, volume, subdir);
    }
}

// A member's archive is the FileTable entry its archiveIndex names.
const FileRec* archiveOf(const FileRec& file) {
    // archiveIndex is used for members only; null makes the L field blank for an ordinary file.
    if (file.memberKind == NotMember)
        return nullptr;
    return fileAt(file.archiveIndex);
}

// Positions whose result names no table entry are passed over.
void listFindResults(ListOutput& out) {
    // The countdown spans all three sections: 2 volumes, 3 subdirectories and 10 files run from 14
    // down to 0.
    int volumes = volumeResults.count();
    int subdirs = subdirResults.count();
    int files = catalog.fileTable.count();
    for (int p = 1; p <= volumes && !out.failed; ++p) {
        showCountdown(volumes + subdirs + files - p);
        if (const VolumeRec* volume = volumeAt(p))
            listVolumeLine(out, volume);
    }
    printHeading(out, subdirFormat());
    for (int p = 1; p <= subdirs && !out.failed; ++p) {
        showCountdown(subdirs + files - p);
        if (const SubdirRec* subdir = subdirAt(p))
            listSubdirLine(out, subdirVolumeAt(p), subdir);
    }
    printHeading(out, fileFormat());
    for (int p = 1; p <= files && !out.failed; ++p) {
        showCountdown(files - p);
        const FileRec* file = fileAt(p);
        // Neighbouring results can come from different volumes, so the volume and subdirectory are
        // looked up for each file.
        printEntryLine(out, fileFormat(), fileVolume(*file), fileSubdir(*file), file,
                       archiveOf(*file));
    }
}

} // namespace

bool writeListing(ListOutput& out, bool separately) {
    out.pageLength = 60;
    // With the count at 0 the first heading writes no form feed, so the listing does not begin
    // with an empty page.
    out.lineCount = 0;
    printHeading(out, volumeFormat());
    // Find's results take precedence: separately has no effect while they are shown.
    if (catalog.showingFindResults)
        listFindResults(out);
    else if (separately)
        listSeparately(out);
    else
        listTogether(out);
    putListText(out, "\f");
    putLineEnd(out);
    // Reached on every path, so the output is closed after a failed write too, and that earlier
    // failure still makes the result false.
    return closeListOutput(out);
}

void listCatalog(ListOutput& out) {
    bool separately = askDoYouWantTo("list volumes, subdirectories and files separately");
    std::string name = shell.printFileName.str();
    // Must be read before writeListing, because closing the output sets out.printer to null and
    // the error text below still depends on it.
    bool toPrinter = out.printer != nullptr;
    // openPrinter empties the print file name, so an empty name here means the printer.
    showScreenMessage(name.empty() ? std::string("Printing") : "Creating " + name);
    if (!writeListing(out, separately))
        reportError(toPrinter ? std::string("Could not write to printer")
                              : "Could not write " + name);
}

} // namespace velkor
