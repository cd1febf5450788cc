// Listings of a small catalogue to a print file, byte for byte: together, separately and
// from Find's results, with the default formats and with formats of every kind; and the
// page breaks of each.
#include <string>
#include <vector>

#include "browse/list_catalog.h"
#include "browse/list_print.h"
#include "catalog/find_results.h"
#include "list_support.h"

namespace velkor {

namespace {

const std::string dated = "\f05/07/89\r\n"; // a new page on the day of the tests' clock
// Every complete listing closes with a form feed and an empty line, so splitting a listing at its
// form feeds yields one last page without entries.
const std::string end = "\f\r\n";

const std::string volumeHeading = "Volume       Updated   Time        Free\r\n\r\n";
// The path column is 67 wide, 12 for the word and 55 blanks, the same width as in subdirLine;
// change both together.
const std::string subdirHeading = "Volume      Subdirectory" + pad("", 55) + "\r\n\r\n";
const std::string fileHeading =
    "File name        Size   Date   Library name Volume      Subdirectory (trunc.)  \r\n\r\n";

const std::string workLine = "WORK        01/02/92 03:04:06    123456\r\n";
const std::string backupLine = "BACKUP      12/31/93 23:59:58        50\r\n";

std::string subdirLine(std::string_view volume, std::string_view path) {
    return pad(volume, 11) + " " + pad(path, 67) + "\r\n";
}

// size9 as it stands in the line: right-aligned in 9 columns, or wider.
std::string fileLine(std::string_view name, std::string_view size9, std::string_view library,
                     std::string_view volume, std::string_view path) {
    // All files of the test catalogue share one date. The columns add up to 79: 12 + 9 + 1 + 8 + 1
    // + 12 + 1 + 11 + 1 + 23. The size comes in ready padded, because one of 10 digits takes its
    // full width and pushes the rest of the line one column to the right.
    return pad(name, 12) + std::string(size9) + " 04/12/91 " + pad(library, 12) + " " +
           pad(volume, 11) + " " + pad(path, 23) + "\r\n";
}

// Members come directly after their archive and name it in the library column, which is blank for
// the archive itself.
const std::string workRootFiles = fileLine("A.TXT", "      100", "", "WORK", "\\") +
                                  fileLine("ARCH.ZIP", "     5000", "", "WORK", "\\") +
                                  fileLine("M1.TXT", "       10", "ARCH.ZIP", "WORK", "\\") +
                                  fileLine("M2.TXT", "       20", "ARCH.ZIP", "WORK", "\\");
const std::string srcFiles = fileLine("MAIN.C", "     2345", "", "WORK", "\\SRC");
const std::string libFiles = fileLine("UTIL.C", "      300", "", "WORK", "\\SRC\\LIB");
const std::string backupFiles = fileLine("OLD.DAT", "1234567890", "", "BACKUP", "\\");

class ListCatalogTest : public ListingTest {
  protected:
    void SetUp() override {
        ListingTest::SetUp();
        makeCatalogue();
    }
};

// Together means nested: the three headings stand once at the top, then each volume is followed by
// its subdirectories and each of those by its files. No form feed comes before the end.
TEST_F(ListCatalogTest, TogetherWithTheDefaultFormats) {
    printToFile("LIST", 'N');
    printToMenu();
    // Every queued key was read, so the dialogue asked just the questions that printToFile
    // answers.
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(readWholeFile(dir.path("LIST.PRN")),
              volumeHeading + subdirHeading + fileHeading + workLine + subdirLine("WORK", "\\") +
                  workRootFiles + subdirLine("WORK", "\\SRC") + srcFiles +
                  subdirLine("WORK", "\\SRC\\LIB") + libFiles + backupLine +
                  subdirLine("BACKUP", "\\") + backupFiles + end);
}

// Separately means three sections, one for each kind of entry. The first starts the file without a
// form feed or date; the other two begin a new page.
TEST_F(ListCatalogTest, SeparatelyWithTheDefaultFormats) {
    printToFile("LIST", 'Y');
    printToMenu();
    EXPECT_EQ(readWholeFile(dir.path("LIST.PRN")),
              volumeHeading + workLine + backupLine + dated + subdirHeading +
                  subdirLine("WORK", "\\") + subdirLine("WORK", "\\SRC") +
                  subdirLine("WORK", "\\SRC\\LIB") + subdirLine("BACKUP", "\\") + dated +
                  fileHeading + workRootFiles + srcFiles + libFiles + backupFiles + end);
}

// Only the hits are listed. All three subdirectories are in subdirTable because the files refer to
// them by position, but subdirResults names just {2, 1}, which is \SRC in volume 1, and so a
// single subdirectory line appears. M1.TXT is not in fileTable and is left out, although its
// archive is listed.
TEST_F(ListCatalogTest, FindResultsInThreeSectionsWhateverTheAnswer) {
    for (SubdirRec* s : {root, src, backup->firstSubdir})
        catalog.subdirTable.append(s);
    volumeResults.append(2);
    subdirResults.append({2, 1});
    for (FileRec* f : {zip, m2, old})
        catalog.fileTable.append(f);
    zip->volumeIndex = 1, zip->subdirIndex = 1;
    // archiveIndex 1 is the position of ARCH.ZIP in fileTable, where the member's line finds the
    // name for its library column.
    m2->volumeIndex = 1, m2->subdirIndex = 1, m2->archiveIndex = 1;
    old->volumeIndex = 2, old->subdirIndex = 3;
    catalog.showingFindResults = true;
    const std::string expected =
        volumeHeading + backupLine + dated + subdirHeading + subdirLine("WORK", "\\SRC") + dated +
        fileHeading + fileLine("ARCH.ZIP", "     5000", "", "WORK", "\\") +
        fileLine("M2.TXT", "       20", "ARCH.ZIP", "WORK", "\\") + backupFiles + end;
    for (char answer : {'N', 'Y'}) {
        SCOPED_TRACE(answer);
        std::string name = std::string("FOUND") + answer;
        printToFile(name, answer);
        printToMenu();
        EXPECT_EQ(readWholeFile(dir.path(name + ".PRN")), expected);
    }
    // The browser's tables are as Find left them.
    EXPECT_EQ(catalog.fileTable.count(), 3);
    EXPECT_EQ(catalog.subdirTable.count(), 3);
}

// The unknown letter x is printed as it is in the heading but as a question mark in a volume line.
// The second K repeats its heading and adds nothing to a file line, as MAIN.C shows.
TEST_F(ListCatalogTest, FormatsOfEveryKind) {
    // A line feed, keywords, an unknown letter; a page eject; a second K and a description.
    options.volumeLineFormat = "Vu/Kx";
    options.subdirLineFormat = "PV T";
    options.fileLineFormat = "F sKDK";
    // The volume heading has three counted lines because of its "/", so the subdirectory heading
    // after it already starts a page. From then on the P in the format does so for every
    // subdirectory line.
    const std::string pageOfSubdir = dated + "Volume      Subdirectory (trunc.)  \r\n\r\n";
    auto subdir = [&](std::string_view volume, std::string_view path) {
        return pageOfSubdir + pad(volume, 11) + " " + pad(path, 23) + "\r\n";
    };
    // BACKUP has no keywords, so its second line holds just the question mark.
    const std::string expected = "Volume          Used\r\nKeywords x\r\n\r\n" + pageOfSubdir +
                                 "File name         SizeKeywords DescriptionKeywords \r\n\r\n" +
                                 "WORK            1000\r\nDISK       ?\r\n" + subdir("WORK", "\\") +
                                 "A.TXT              100\r\n"
                                 "ARCH.ZIP          5000\r\n"
                                 "M1.TXT              10\r\n"
                                 "M2.TXT              20\r\n" +
                                 subdir("WORK", "\\SRC") +
                                 "MAIN.C            2345CODE       Main program\r\n" +
                                 subdir("WORK", "\\SRC\\LIB") + "UTIL.C             300\r\n" +
                                 "BACKUP          2000\r\n?\r\n" + subdir("BACKUP", "\\") +
                                 "OLD.DAT      1234567890\r\n" + end;
    printToFile("LIST", 'N');
    printToMenu();
    EXPECT_EQ(readWholeFile(dir.path("LIST.PRN")), expected);
}

// listCatalog is called directly here with a file already open, so the one key it needs is the
// answer about separate sections.
TEST_F(ListCatalogTest, TheScreenNamesTheFileAndCountsDownToNoughtUnderIt) {
    for (char separately : {'N', 'Y'}) {
        SCOPED_TRACE(separately);
        ListOutput out;
        shell.printFileName = "LIST.PRN";
        out.fd = ::open(dir.path("LIST.PRN").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        term().key(separately);
        listCatalog(out);
        // listCatalog closes the output itself and marks it with -1; the caller must not close the
        // descriptor again.
        EXPECT_EQ(out.fd, -1);
        // The text has 17 characters and is centred from column 40 - 8 = 32, behind 31 blanks.
        EXPECT_EQ(windowRow(shell.middleRow), pad(pad("", 31) + "Creating LIST.PRN", 80));
        EXPECT_EQ(windowRow(13), pad(pad("", 39) + "  0 ", 80));
    }
}

// The file lines of each page of a listing of 130 files in one subdirectory.
std::vector<int> fileLinesPerPage(const std::string& listing) {
    // Splits the listing at its form feeds and counts the lines that begin with X, the first
    // letter of every file name in that test. A line is recognised by the line end before it,
    // which works because each page opens with a heading or a date and never with a file.
    std::vector<int> counts;
    std::size_t at = 0;
    for (;;) {
        std::size_t next = listing.find('\f', at);
        // Without a further form feed the count stays npos, and substr takes the rest of the text.
        std::string page = listing.substr(at, next == std::string::npos ? next : next - at);
        int lines = 0;
        for (std::size_t p = page.find("\r\nX"); p != std::string::npos;
             p = page.find("\r\nX", p + 1))
            ++lines;
        // The last page is counted too, so a listing that closes with a form feed gives a final 0.
        counts.push_back(lines);
        if (next == std::string::npos)
            return counts;
        at = next + 1;
    }
}

class ListPageBreaksTest : public ListingTest {
  protected:
    // The names run from X1000 to X1129, so the number in a name tells its place in the list. The
    // format "F" gives one printed line per file, which makes files per page the same as lines per
    // page.
    void SetUp() override {
        ListingTest::SetUp();
        VolumeRec* volume = addVolume("MANY");
        for (int i = 0; i < 130; ++i)
            addFile(volume->firstSubdir, std::string(1, 'X').append(std::to_string(1000 + i)));
        options.fileLineFormat = "F";
    }
};

TEST_F(ListPageBreaksTest, SeparatelyTheFileSectionBreaksAndRepeatsItsHeading) {
    printToFile("LIST", 'Y');
    printToMenu();
    std::string listing = readWholeFile(dir.path("LIST.PRN"));
    // Volumes, subdirectories, then the files: 59 under the section's heading of two lines
    // (61 counted); the line that overflows starts the next page under the heading without
    // being counted, so 60 fit there. Then the end.
    EXPECT_EQ(fileLinesPerPage(listing), (std::vector<int>{0, 0, 59, 60, 11, 0}));
    // The first page of files ends with X1058, the 59th, so X1059 opens the second. It stands
    // under a repeated heading, and 59 + 60 + 11 accounts for all 130.
    std::string pageStart = dated + "File name   \r\n\r\nX1059       \r\n";
    EXPECT_NE(listing.find(pageStart), std::string::npos);
}

// All 130 files stay on one page; the 0 is what follows the closing form feed.
TEST_F(ListPageBreaksTest, TogetherNeverBreaks) {
    printToFile("LIST", 'N');
    printToMenu();
    std::string listing = readWholeFile(dir.path("LIST.PRN"));
    EXPECT_EQ(fileLinesPerPage(listing), (std::vector<int>{130, 0}));
}

} // namespace

} // namespace velkor
