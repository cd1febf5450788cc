// Entry lines and headings of the line formats: every letter, the blanks of letters a line
// has no entry for, K and D once per line with their line counts, "/", "P" and page breaks.
#include <string>
#include <vector>

#include "browse/list_lines.h"
#include "catalog/long_name_store.h"
#include "support/catalog_builder.h"
#include "support/program_test.h"

namespace velkor {

namespace {

// No file is opened: the lines collect in out.buffer, where the tests read them. The volume and
// the file have keywords and a description, the subdirectory and the member have none, so both
// cases of K and D are at hand on different levels.
class ListLinesTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        volume = addVolume("WORK");
        volume->usedBytes = 1000;
        volume->freeBytes = 123456;
        volume->lastUpdated = packDateTime({1992, 1, 2, 3, 4, 6});
        volume->keywords = keywordChain({"ALPHA", "BETA"});
        volume->description = descriptionChain({"Volume text"});
        subdir = addSubdir(volume, "\\PROJECTS\\VELKOR\\SOURCES\\LIB");
        file = addFile(subdir, "MAIN.C", 2345);
        file->keywords = keywordChain({"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"});
        file->description = descriptionChain({"The first line of forty characters ends.",
                                              "Second line of 40 "
                                              "characters, exactly.",
                                              "Third"});
        archive = addFile(subdir, "ARCH.ZIP", 5000);
        member = addMember(archive, "M1.TXT", ZipMember, 77);
        // A page already begun, short of a full one, so that entry lines print without a break and
        // their count can be read as a difference from 5.
        out.lineCount = 5;
    }
    // The text written so far, taken out of the output.
    std::string written() {
        // Emptying the buffer lets each check see just the text printed since the one before.
        std::string s = out.buffer;
        out.buffer.clear();
        return s;
    }
    VolumeRec* volume = nullptr;
    SubdirRec* subdir = nullptr;
    FileRec* file = nullptr;
    FileRec* archive = nullptr;
    FileRec* member = nullptr;
    ListOutput out;
};

// Decides which records the test passes to printEntryLine; the ones below the level are null.
enum Level { VolumeLine, SubdirLine, FileLine, MemberLine };

// A letter prints its field from the record of its level, so a file line can show the volume's
// free space. Where the line has no such record, the letter prints blanks of its width and the
// columns after it stay aligned. K and D are the exception: without keywords or a description they
// take no room at all, and "K D" leaves just its blank.
TEST_F(ListLinesTest, EveryLetterOnEveryLevel) {
    struct Case {
        Level level;
        const char* format;
        std::string line; // without the line end
        int lines;        // counted for the line
    };
    const std::vector<Case> cases = {
        {VolumeLine, "V f u U r", "WORK           123456      1000 01/02/92 03:04:06", 1},
        // The letters of subdirectories and files print blanks of their width.
        {VolumeLine, "SvTFsdtL",
         std::string(67, ' ') + "?" + std::string(23 + 12 + 9 + 8 + 8 + 12, ' '), 1},
        {VolumeLine, "K|D", "ALPHA      BETA       ?Volume text", 1},
        {SubdirLine, "V S|",
         "WORK        \\PROJECTS\\VELKOR\\SOURCES\\LIB" + std::string(39, ' ') + "?", 1},
        {SubdirLine, "T|", "\\PROJECTS\\VELKOR\\SOURCE?", 1},
        {SubdirLine, "FsdtL|", std::string(12 + 9 + 8 + 8 + 12, ' ') + "?", 1},
        {SubdirLine, "K D", " ", 1},
        {FileLine, "F s d t L V",
         "MAIN.C            2345 04/12/91 09:30:20              WORK       ", 1},
        {FileLine, "f u U r", "   123456      1000 01/02/92 03:04:06", 1},
        {MemberLine, "F s L T", "M1.TXT              77 ARCH.ZIP     \\PROJECTS\\VELKOR\\SOURCE",
         1},
        // Eight keywords of 11 columns add one line, three description lines one more; a
        // second K or D prints nothing.
        {FileLine, "K|K",
         "K1         K2         K3         K4         K5         K6         "
         "K7         K8         ?",
         2},
        {FileLine, "D|D",
         "The first line of forty characters ends.Second line of 40 "
         "characters, exactly.Third?",
         2},
        {MemberLine, "KD", "", 1},
        // A letter of no field ("|" too) prints a question mark; "/" ends a line and counts it.
        {FileLine, "F#x/s?", "MAIN.C      ??\r\n     2345?", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // printEntryLine adds to the count, so it starts afresh for each case.
        out.lineCount = 5;
        const SubdirRec* s = c.level == VolumeLine ? nullptr : subdir;
        const FileRec* f = c.level == FileLine ? file : c.level == MemberLine ? member : nullptr;
        // A member needs its archive as well, since L prints the archive's name; for an ordinary
        // file it is null and L prints 12 blanks.
        const FileRec* a = c.level == MemberLine ? archive : nullptr;
        printEntryLine(out, c.format, volume, s, f, a);
        EXPECT_EQ(written(), c.line + "\r\n");
        EXPECT_EQ(out.lineCount, 5 + c.lines);
    }
}

// N prints the long name of the entry itself, unpadded, so an entry without one leaves just the
// two blanks around the letter. In the code page each character it lacks becomes one question
// mark, even a wide one, and so does the invalid byte \xFF. In UTF-8 the name goes out byte for
// byte, the invalid one included, while descriptions are stored in CP437 and have to be converted:
// \x81 becomes \xC3\xBC.
TEST_F(ListLinesTest, TheLongNameLetterPrintsItInTheCodePageOrAsUtf8) {
    setLongName(*file, "Caf\xC3\xA9 \xE6\x97\xA5\xF0\x9F\x93\xB7 bad\xFF.c");
    setLongName(*subdir, "Library sources");
    // The chain from SetUp is freed before its pointer is replaced, since nothing else refers to
    // it.
    freeDescription(file->description);
    file->description = descriptionChain({"Men\x81"}); // CP437 u-umlaut
    const struct {
        bool utf8;
        const FileRec* entry;
        std::string line;
    } cases[] = {
        {false, file, "MAIN.C       Caf\x82 ?? bad?.c Men\x81"},
        {true, file, "MAIN.C       Caf\xC3\xA9 \xE6\x97\xA5\xF0\x9F\x93\xB7 bad\xFF.c Men\xC3\xBC"},
        {false, member, "M1.TXT        Men\x81"}, // a member without one: nothing
        {true, nullptr, "             Library sources Men\xC3\xBC"},
    };
    member->description = descriptionChain({"Men\x81"});
    subdir->description = descriptionChain({"Men\x81"});
    for (const auto& c : cases) {
        out.utf8 = c.utf8;
        printEntryLine(out, "F N D", volume, subdir, c.entry,
                       c.entry == member ? archive : nullptr);
        EXPECT_EQ(written(), c.line + "\r\n") << c.line;
    }
    out.utf8 = false;
    // SetUp's page is already begun, so the heading starts with a page eject; the check therefore
    // searches the text and does not compare all of it.
    printHeading(out, "F N");
    EXPECT_NE(written().find("File name    Long name"), std::string::npos);
}

// Ten digits in a field of nine are printed in full and shift what follows; no digit is cut.
TEST_F(ListLinesTest, NumbersWiderThanTheirFieldPushTheRestOfTheLine) {
    file->size = 1234567890;
    volume->freeBytes = 2147483647;
    printEntryLine(out, "s|f|F", volume, subdir, file, nullptr);
    EXPECT_EQ(written(), "1234567890?2147483647?MAIN.C      \r\n");
}

// At a count of 0 the heading starts no new page. P adds no text to it, and "#", which is no
// field, stands for itself here, while an entry line prints a question mark.
TEST_F(ListLinesTest, HeadingNamesEveryColumn) {
    out.lineCount = 0;
    printHeading(out, "V f u U r S T F s d t L K D P #");
    EXPECT_EQ(written(), "Volume      "
                         "     Free "
                         "     Used "
                         " Updated "
                         "  Time   "
                         "Subdirectory" +
                             std::string(55, ' ') +
                             " Subdirectory (trunc.)   "
                             "File name    "
                             "     Size "
                             "  Date   "
                             "  Time   "
                             "Library name "
                             "Keywords  "
                             "Description  #\r\n\r\n");
    EXPECT_EQ(out.lineCount, 2);
}

// The count afterwards covers the heading's lines and the blank one below, plus one for each "/":
// two and one make 3. The date line at the top of the page is not counted.
TEST_F(ListLinesTest, ALaterHeadingStartsAPageWithTheDateAndSlashesCount) {
    out.lineCount = 3; // the clock of the tests stands at 05/07/89
    printHeading(out, "V/F");
    EXPECT_EQ(written(), "\f05/07/89\r\nVolume     \r\nFile name   \r\n\r\n");
    EXPECT_EQ(out.lineCount, 3);
    // Two lines on the page (the heading alone): no new page.
    out.lineCount = 2;
    printHeading(out, "V");
    EXPECT_EQ(written(), "Volume     \r\n\r\n");
}

// The break comes before a line when the count has already passed pageLength. At 60 the line still
// prints and makes it 61; the next one finds 61 and goes to a new page. There the count is 2, for
// the heading alone, as the line that caused the break is not added.
TEST_F(ListLinesTest, AFullPageBreaksUnderTheHeadingOfTheLinesFormat) {
    out.pageLength = 60;
    out.lineCount = 60;
    printEntryLine(out, "F", volume, subdir, file, nullptr);
    EXPECT_EQ(written(), "MAIN.C      \r\n");
    EXPECT_EQ(out.lineCount, 61);
    printEntryLine(out, "F", volume, subdir, file, nullptr);
    EXPECT_EQ(written(), "\f05/07/89\r\nFile name   \r\n\r\nMAIN.C      \r\n");
    EXPECT_EQ(out.lineCount, 2);
}

// Five lines are printed from one below the limit, yet the count stops at NoPageBreaks. It must
// not go past that value, because a larger count than pageLength is what starts a new page.
TEST_F(ListLinesTest, PagesOfAListingTogetherNeverBreak) {
    out.pageLength = NoPageBreaks;
    out.lineCount = NoPageBreaks - 1;
    for (int i = 0; i < 5; ++i)
        printEntryLine(out, "F", volume, subdir, file, nullptr);
    EXPECT_EQ(written().find('\f'), std::string::npos);
    EXPECT_EQ(out.lineCount, NoPageBreaks);
}

// P ejects, prints the heading of the line's own format and then goes on with the line. The count
// is again 2 afterwards, without the line itself. The second call starts from that 2 and still
// ejects, whereas printHeading would stay on the page at such a count.
TEST_F(ListLinesTest, PageEjectPutsTheHeadingInsideTheLine) {
    out.lineCount = 10;
    printEntryLine(out, "PF s", volume, subdir, file, nullptr);
    EXPECT_EQ(written(), "\f05/07/89\r\nFile name         Size\r\n\r\nMAIN.C            2345\r\n");
    EXPECT_EQ(out.lineCount, 2);
    // Every entry of the format gets a page of its own.
    printEntryLine(out, "PF", volume, subdir, file, nullptr);
    EXPECT_EQ(written(), "\f05/07/89\r\nFile name   \r\n\r\nMAIN.C      \r\n");
}

} // namespace

} // namespace velkor
