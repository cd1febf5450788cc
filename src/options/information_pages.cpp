// The information pages: the settings of the run, then the counts of the catalogue.
#include "options/information.h"

#include <algorithm>
#include <string>

#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "options/catalog_counts.h"
#include "platform/process/free_memory.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/questions.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// A Find result keeps its volume's position in 16 bits, so no more volumes can be told apart.
constexpr long long VolumeTableCapacity = 32767;
// Divides the free memory in showCountsPage: 4,500,000 free bytes are shown as 100,000 available
// records.
constexpr long long CatalogRecordBytes = 45;
// The largest signed 32-bit number; the count of available records is cut to it, however much
// memory is free.
constexpr long long LargestCount = 2147483647;

// The "not " brings its own trailing blank, so the text after it must start without one: "writes
// are " + "not " + "done". A true flag adds nothing.
std::string notUnless(bool flag) {
    return flag ? "" : "not ";
}

// Leaves the cursor behind the text, which writeCount uses to go on in the same row.
void writeRow(int row, std::string_view text) {
    gotoXY(1, row);
    writeText(text);
}

// Puts the normal colour back, so the rows written after the title need not set it.
void showPageTitle(std::string_view title) {
    setAttribute(color(Highlight));
    showCentered(1, title);
    setAttribute(color(NormalText));
}

std::string soundsRow() {
    return "Prompt frequency = " + std::to_string(options.promptFrequency) +
           " and length = " + std::to_string(options.promptLength) +
           "  Error frequency = " + std::to_string(options.errorFrequency) +
           " and length = " + std::to_string(options.errorLength);
}

// Four columns an entry keep a blank before even the widest value, 255.
std::string colorTableRow() {
    std::string row = "Color_table =";
    for (std::uint8_t entry : options.colorTable)
        row += rightAligned(entry, 4);
    return row;
}

// The original mode and the cursor are the start values kept in screen; the other three come from
// options, so the two modes can differ.
std::string screenRow() {
    return "Graphics driver =" + rightAligned(options.graphicsDriver, 3) +
           " Orig. mode =" + rightAligned(screen.startTextMode, 3) +
           " Text mode =" + rightAligned(options.textMode, 5) +
           " Cursor =" + rightAligned(screen.startCursorShape, 6) +
           " Lines =" + rightAligned(options.screenLines, 3);
}

// The table copies the current values of the options, so it is built on each call; a static one
// would go on showing the answers of the first call.
std::string archiveKindsRow() {
    struct Kind {
        const char* name;
        bool listed;
    };
    const Kind kinds[] = {{"ZIP", options.listZipContents}, {"ARC", options.listArcContents},
                          {"PAK", options.listPakContents}, {"ZOO", options.listZooContents},
                          {"LZH", options.listLzhContents}, {"LBR", options.listLbrContents}};
    // "NO " is padded to the width of "YES", so the kinds stay in the same columns whatever is
    // listed.
    std::string row;
    for (const Kind& kind : kinds)
        row += std::string(" \"") + kind.name + "\" - " + (kind.listed ? "YES" : "NO ");
    return row;
}

// Every row has a fixed number; rows 6, 13 and 19 stay blank to part the groups. A row added in
// between means renumbering those below it.
void showSettingsPage() {
    drawScreenFrame();
    showPageTitle("Information page 1 of 2");
    writeRow(2, soundsRow());
    writeRow(3, colorTableRow());
    writeRow(4, screenRow());
    // With directVideo on and snowCheck off this reads "Direct Video writes are done and snow may
    // not be prevented."
    writeRow(5, "Direct Video writes are " + notUnless(options.directVideo) + "done and snow may " +
                    notUnless(options.snowCheck) + "be prevented.");
    writeRow(7, "Hidden Subdirectories are " + notUnless(options.includeHiddenSubdirs) +
                    "shown and Hidden Files are " + notUnless(options.includeHiddenFiles) +
                    "shown.");
    writeRow(8, "Files within files are shown in:");
    writeRow(9, archiveKindsRow());
    writeRow(10, std::string("Their contents are updated ") +
                     (options.alwaysUpdateArchiveContents ? "every time they are read."
                                                          : "only if the date or size changes."));
    writeRow(11, std::string("List contents of other archives (tar, 7z, RAR, CAB, ISO) - ") +
                     (options.listOtherArchiveContents ? "YES" : "NO"));
    writeRow(12, "You will " + notUnless(options.showFilesWhileReading) +
                     "be given the opportunity to view the file names as they are read.");
    writeRow(14, std::string("You have drives 'A' through '") + shell.lastDriveLetter + "'");
    writeRow(15, "You have " + notUnless(shell.catalogChanged) + "modified " +
                     options.catalogFileName.str());
    writeRow(16, "You will " + notUnless(options.loadCatalogAtStartup) +
                     "read a catalog automatically at startup.");
    writeRow(17, "Description file = " + options.descriptionFileName.str());
    writeRow(18, "\"TYPE\" program = " + options.viewerProgram.str());
    writeRow(20, "Volume line format " + options.volumeLineFormat.str());
    writeRow(21, "Subdir line format " + options.subdirLineFormat.str());
    writeRow(22, "File   line format " + options.fileLineFormat.str());
}

// Number and text written apart: a nine-digit number needs no heap, so the walk allocates
// nothing however many volumes and subdirectories it shows.
void writeCount(int row, long long count, std::string_view text = {}) {
    // The number fills columns 1 to 9, so the text starts in column 10. Without a text only the
    // number is replaced.
    writeRow(row, rightAligned(count, 9));
    writeText(text);
}

// The rows a volume's walk fills in, in the order they are rewritten after each volume.
void showVolumeCounts(const CatalogCounts& c) {
    // On the screen the totals stand in rows 6 to 9, the entries without keywords in 11 to 14 and
    // those without descriptions in 16 to 19, each group in the order volumes, subdirectories,
    // files, files within files. Row 7 is missing here because showSubdirCount writes it.
    writeCount(12, c.subdirs.withoutKeywords, " subdirectories don't have keywords");
    writeCount(17, c.subdirs.withoutDescriptions, " subdirectories don't have descriptions");
    writeCount(9, c.members.entries, " files inside other files");
    writeCount(14, c.members.withoutKeywords, " files within files don't have keywords");
    writeCount(19, c.members.withoutDescriptions, " files within files don't have descriptions");
    writeCount(8, c.files.entries, " files");
    writeCount(13, c.files.withoutKeywords, " files don't have keywords");
    writeCount(18, c.files.withoutDescriptions, " files don't have descriptions");
    // Rewrites only the nine columns of the number; the words after it in row 3 come from
    // showCountsPage and must stay.
    writeCount(3, c.records);
    writeCount(6, c.volumes.entries, " volumes");
    writeCount(11, c.volumes.withoutKeywords, " volumes don't have keywords");
    writeCount(16, c.volumes.withoutDescriptions, " volumes don't have descriptions");
}

// Kept apart from showVolumeCounts because this row is rewritten after each subdirectory, not just
// after each volume.
void showSubdirCount(const CatalogCounts& c) {
    writeCount(7, c.subdirs.entries, " subdirectories");
}

void showCountsPage() {
    drawScreenFrame();
    showPageTitle("Information page 2 of 2");
    long long availableRecords =
        std::min(availableMemoryBytes() / CatalogRecordBytes, LargestCount);
    // With 100 volumes in the table 32,667 are left; the floor of 0 keeps a table past the
    // capacity from showing a negative number.
    long long volumesLeft = std::max(0LL, VolumeTableCapacity - catalog.volumeTable.count());
    // The 0 only holds the place of the record count, which showVolumeCounts writes over it.
    writeRow(3, rightAligned(0, 9) + " records are in use and " + std::to_string(availableRecords) +
                    " are available in " + std::to_string(volumesLeft) + " volumes");
    writeRow(4, "     The Current catalog is " + options.catalogFileName.str() + "  It contains:");
    CatalogCounts counts;
    // Shows all the texts with zeros before the walk starts; an empty catalogue leaves them so.
    showVolumeCounts(counts);
    showSubdirCount(counts);
    for (const VolumeRec* volume : catalog.volumeTable) {
        // counts is never reset between volumes, so every figure shown is the running total of the
        // volumes walked so far.
        countVolumeRecord(*volume, counts);
        for (const SubdirRec* subdir = volume->firstSubdir; subdir; subdir = subdir->next) {
            countSubdir(*subdir, counts);
            // During a long volume this is the one number that moves; the others catch up when the
            // volume is done.
            showSubdirCount(counts);
        }
        showVolumeCounts(counts);
    }
}

} // namespace

void showInformation() {
    showSettingsPage();
    // True stands for Esc, which skips the second page and its walk through the catalogue.
    if (waitEnterOrEsc())
        return;
    showCountsPage();
    waitEnter();
}

} // namespace velkor
