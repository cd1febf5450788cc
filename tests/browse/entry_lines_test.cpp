// The volume, subdirectory and file lines of the browser, their colours, the header rows
// and the cursor effects, normally and through Find's result lists.
#include <set>
#include <string>
#include <vector>

#include "base/keys.h"
#include "base/options.h"
#include "browse/browser.h"
#include "browse/entry_header.h"
#include "browse/entry_lines.h"
#include "browse/table_position.h"
#include "catalog/find_results.h"
#include "catalog/long_name_store.h"
#include "support/catalog_builder.h"
#include "support/program_test.h"
#include "ui/colors.h"
#include "ui/dates.h"
#include "ui/frame.h"

namespace velkor {

namespace {

// Queue the keys before calling a select function: the call reads them until one ends the
// selection, and the test then inspects what is left on the screen. The first entry stands on row
// 5 and the header of the selected entry on rows 2 to 4. Mind the argument order: screenText takes
// the row and then the first and last column, both inclusive, while screenAttrAt and screenCharAt
// take the column before the row.
class EntryLinesTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        drawScreenFrame();
    }
    // Draws one line at column 2 of screen row 5, as the browser places the first entry.
    static void drawAtTop(DrawLine line, int position, ColorRole role) {
        // gotoXY counts from the window's corner, so the window is opened to the whole screen
        // first; otherwise column 2, row 5 would land elsewhere after a test that left a smaller
        // window.
        setWindow(1, 1, 80, screen.rows);
        gotoXY(2, 5);
        line(position, role);
    }
    // Packs the attribute of each cell into one character, so that a run of cells can be compared
    // in one go with a string of a repeated colour.
    static std::string attrs(int row, int from, int to) {
        std::string s;
        for (int c = from; c <= to; ++c)
            s += static_cast<char>(screenAttrAt(c, row));
        return s;
    }
};

// The line is 19 columns wide: free space in 7, a blank, and the name padded to 11. The kilobyte
// here is 1000 bytes, rounded to the nearest, so 1499 shows 1 and 1500 shows 2. The largest 32-bit
// value rounds to 2147484 and just fills the 7 columns.
TEST_F(EntryLinesTest, VolumeLineShowsRoundedFreeKilobytesAndTheName) {
    struct Case {
        int freeBytes;
        std::string shown;
    };
    VolumeRec* volume = addVolume("WORK");
    for (const Case& c : {Case{1234567, "   1235 WORK       "}, Case{1499, "      1 WORK       "},
                          Case{1500, "      2 WORK       "}, Case{0, "      0 WORK       "},
                          Case{2147483647, "2147484 WORK       "}}) {
        volume->freeBytes = c.freeBytes;
        drawAtTop(drawVolumeLine, 1, NormalText);
        // One column more than the line is read, to show that nothing is left beyond its end in
        // column 21.
        EXPECT_EQ(screenText(5, 2, 21), c.shown + " ");
        EXPECT_EQ(attrs(5, 2, 20), std::string(19, static_cast<char>(color(NormalText))));
    }
}

// Five volumes fill rows 5 to 9, so index 2 is the line on row 6. Adding volumes leaves the last
// one current; finding volumes[1] current afterwards therefore shows that the selection itself
// moved the cursor, and that leaving with Esc does not put it back.
TEST_F(EntryLinesTest, SelectVolumeHighlightsWithItsHeaderAndLeavesItCurrent) {
    std::vector<VolumeRec*> volumes;
    for (const char* label : {"ALPHA", "BETA", "GAMMA", "DELTA", "EPSILON"})
        volumes.push_back(addVolume(label));
    volumes[1]->keywords = keywordChain({"GAMES", "DOS"});
    volumes[1]->description = descriptionChain({"Backup of the old machine"});
    term().type("\x1b");
    int index = 2;
    char key = 0;
    selectVolume(0, index, "modify", key);
    EXPECT_EQ(key, 27);
    EXPECT_EQ(catalog.currentVolume, volumes[1]);
    EXPECT_EQ(screenText(6, 2, 20), "      0 BETA       ");
    EXPECT_EQ(screenAttrAt(2, 6), color(MenuSelected));
    EXPECT_EQ(screenAttrAt(2, 5), color(NormalText));
    // A volume has no title, so the top header row stays blank.
    EXPECT_EQ(screenRow(2), std::string(80, ' '));
    // A keyword takes a blank and 10 columns, so two of them fill 22 of the 80 columns and 58
    // blanks remain.
    EXPECT_EQ(screenRow(3), " GAMES      DOS       " + std::string(58, ' '));
    EXPECT_EQ(screenRow(4).substr(0, 26), "Backup of the old machine ");
    // The flags passed are 0, yet the prompt has its title and F5: selectVolume supplies both
    // itself, unlike selectFile, which shows a title only with SelectMode.
    std::string prompt = "Select Volume to modify  [ESC]exit  [F5]print  [F9]details";
    EXPECT_NE(screenRow(25).find(prompt), std::string::npos);
}

// Seven keywords of 11 columns take 77 of the 80, which leaves no room for an eighth. Two
// description lines of 40 fill row 4 exactly, so the third is dropped. The title starts at column
// 40 minus half its length: 16 characters give 40 - 8 = 32.
TEST_F(EntryLinesTest, HeaderShowsSevenKeywordsTwoDescriptionLinesAndACentredTitle) {
    KeywordRec* keywords = keywordChain({"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9"});
    std::string line1(40, 'a'), line2(40, 'b');
    DescLine* description = descriptionChain({line1, line2, "third line"});
    // The title is written in whatever attribute is set at the call, while the keyword row brings
    // its own colour. Callers set the state colour first for this reason.
    setAttribute(color(AddedFile));
    drawEntryHeader(keywords, description, "WORK       \\DOS\\");
    EXPECT_EQ(screenText(2, 32, 47), "WORK       \\DOS\\");
    EXPECT_EQ(screenAttrAt(32, 2), color(AddedFile));
    std::string row3;
    for (int k = 1; k <= 7; ++k)
        row3 += " K" + std::to_string(k) + std::string(8, ' ');
    EXPECT_EQ(screenRow(3), row3 + "   ");
    EXPECT_EQ(screenAttrAt(3, 3), color(NormalText));
    EXPECT_EQ(screenRow(4), line1 + line2);
    // The header leaves the highlight colour set, so a caller that draws something else next has
    // to choose its colour again.
    EXPECT_EQ(textAttribute(), color(MenuSelected));

    // A following entry with less to show leaves nothing of the first one behind.
    DescLine* shortTwo = descriptionChain({std::string(40, 'c'), "end"});
    KeywordRec* one = keywordChain({"ONE"});
    drawEntryHeader(one, shortTwo, "X");
    // Half of a length of 1 is 0 in whole numbers, which puts the single character in column 40
    // behind 39 blanks.
    EXPECT_EQ(screenRow(2), std::string(39, ' ') + "X" + std::string(40, ' '));
    EXPECT_EQ(screenRow(3), " ONE" + std::string(76, ' '));
    EXPECT_EQ(screenRow(4), std::string(40, 'c') + "end" + std::string(37, ' '));
    // Null chains and a title wider than the screen: the title is cut at 80 columns and must not
    // run on into row 3, which the next check expects blank.
    drawEntryHeader(nullptr, nullptr, std::string(85, 'T'));
    EXPECT_EQ(screenRow(2), std::string(80, 'T'));
    EXPECT_EQ(screenRow(3), std::string(80, ' '));
    EXPECT_EQ(screenRow(4), std::string(80, ' '));
    // No chain here belongs to the catalogue; freed so later tests in this process start
    // from no live record.
    freeKeywords(keywords);
    freeDescription(description);
    freeKeywords(one);
    freeDescription(shortTwo);
}

// The long name goes to the first place that is free: row 3 when there are no keywords, else row 4
// when there is no description, else behind the title on row 2 after two blanks. With neither
// keywords nor description it takes row 3 and row 4 stays empty.
TEST_F(EntryLinesTest, TheHeaderShowsTheLongNameOnTheRowTheEntryLeavesFree) {
    KeywordRec* keywords = keywordChain({"K1"});
    DescLine* description = descriptionChain({"the description"});
    const std::string name = "Caf\xC3\xA9 \xF0\x9F\x93\xB7.jpg"; // Café 📷.jpg
    const std::string shown = "Caf\x82 ? .jpg";                  // the camera is wide: two cells
    drawEntryHeader(nullptr, description, "WORK", name);
    EXPECT_EQ(screenRow(3), " " + shown + std::string(80 - 1 - shown.size(), ' '));
    // A terminal that shows Unicode finds the camera itself in its cells.
    const Cell* row3 = &screen.cells[2 * ScreenColumns];
    // The cells lie row after row from index 0, so row 3 begins at 2 * ScreenColumns, and row3[6]
    // is column 7. After the leading blank, "Caf", the accented letter and a blank take indexes 1
    // to 5, which puts the camera at 6 and its second half at 7.
    EXPECT_EQ(row3[6].unicode, U'\U0001F4F7');
    EXPECT_EQ(row3[7].unicode, WideRest);
    EXPECT_EQ(row3[4].unicode, 0u) << "what CP437 holds needs nothing more";
    drawEntryHeader(keywords, nullptr, "WORK", name);
    EXPECT_EQ(screenRow(3).substr(0, 4), " K1 ");
    EXPECT_EQ(screenRow(4), shown + std::string(80 - shown.size(), ' '));
    drawEntryHeader(keywords, description, "WORK", name);
    EXPECT_NE(screenRow(2).find("WORK  " + shown), std::string::npos) << screenRow(2);
    EXPECT_EQ(screenRow(4).substr(0, 15), "the description");
    // With its blank on each side the name has 78 columns left in the row of 80.
    drawEntryHeader(nullptr, nullptr, "WORK", std::string(200, 'n')); // cut, never wrapped
    EXPECT_EQ(screenRow(3), " " + std::string(78, 'n') + " ");
    EXPECT_EQ(screenRow(4), std::string(80, ' '));
    freeKeywords(keywords);
    freeDescription(description);
}

// Rows 2 to 4 lie outside this window, so the header has to change the window to draw and put it
// back. The cursor is reported in screen coordinates: 10 + 5 - 1 = 14 and 6 + 7 - 1 = 12.
TEST_F(EntryLinesTest, HeaderKeepsTheWindowAndCursor) {
    setWindow(10, 6, 40, 20);
    gotoXY(5, 7);
    KeywordRec* keyword = keywordChain({"A"});
    drawEntryHeader(keyword, nullptr, "T");
    freeKeywords(keyword);
    EXPECT_EQ(screen.window.left, 10);
    EXPECT_EQ(screen.window.top, 6);
    EXPECT_EQ(cursorColumn(), 14);
    EXPECT_EQ(cursorRow(), 12);
}

// A new volume already has its root directory, so four added paths make five entries on rows 5 to
// 9 and the long one has index 5. The highlight replaces the state colour on the selected line,
// which is why the long path is selected and the four state colours are read from the rows above
// it.
TEST_F(EntryLinesTest, SubdirLinesInStateColoursAndALongPathCutTo39) {
    VolumeRec* volume = addVolume("WORK");
    std::string longPath = "\\PROJECTS\\CATALOGUE\\SOURCES\\BROWSER\\SCREENS\\TESTS\\";
    ASSERT_GT(longPath.size(), 39u);
    addSubdir(volume, "\\A\\", Modified);
    addSubdir(volume, "\\B\\", Added);
    addSubdir(volume, "\\C\\", Deleted);
    addSubdir(volume, longPath);
    term().type("\x1b");
    int index = 5;
    char key = 0;
    selectSubdir(0, index, "display", key);
    // The test appended nothing to this table: selectSubdir fills it from the current volume.
    EXPECT_EQ(catalog.subdirTable.count(), 5);
    EXPECT_EQ(catalog.currentSubdir, catalog.subdirTable[5]);
    EXPECT_EQ(screenText(5, 2, 41), std::string("\\") + std::string(38, ' ') + " ");
    // The path of 50 characters is cut to columns 2 to 40, and the column after it has to stay
    // blank.
    EXPECT_EQ(screenText(9, 2, 40), longPath.substr(0, 39));
    EXPECT_EQ(screenCharAt(41, 9), ' ');
    const ColorRole expected[] = {UnchangedFile, ModifiedFile, AddedFile, DeletedFile};
    for (int row = 5; row <= 8; ++row)
        EXPECT_EQ(screenAttrAt(2, row), color(expected[row - 5])) << row;
    EXPECT_EQ(screenAttrAt(2, 9), color(MenuSelected));
    // The subdirectory header is titled with the volume name.
    EXPECT_EQ(screenText(2, 35, 45), "WORK       ");
}

// A long name belongs to one directory, and the path shown is put together from the names along
// the way; SUMMER has none and keeps its short name in the middle. The longest that fits here has
// 34 characters of the 39. With a name of 40 the whole path falls back to its short form, so
// PHOTOS~1 also returns there and the two forms are not mixed.
TEST_F(EntryLinesTest, SubdirLinesShowTheLongPathWhereItFits) {
    // Cuts the trailing blanks. On a blank row find_last_not_of returns npos, and npos + 1 wraps
    // to 0, which gives an empty string.
    auto rowText = [this](int row, int from, int to) {
        std::string text = screenText(row, from, to);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    VolumeRec* volume = addVolume("WORK");
    SubdirRec* photos = addSubdir(volume, "\\PHOTOS~1\\");
    setLongName(*photos, "Photos 2023");
    SubdirRec* summer = addSubdir(volume, "\\PHOTOS~1\\SUMMER\\");
    SubdirRec* beach = addSubdir(volume, "\\PHOTOS~1\\SUMMER\\BEACH~1\\");
    setLongName(*beach, "Beach at dawn");
    SubdirRec* far = addSubdir(volume, "\\PHOTOS~1\\FAR~1\\");
    setLongName(*far, std::string(40, 'f'));
    term().type("\x1b");
    int index = 1;
    char key = 0;
    selectSubdir(0, index, "display", key);
    EXPECT_EQ(rowText(6, 2, 40), "\\Photos 2023\\");
    EXPECT_EQ(rowText(7, 2, 40), "\\Photos 2023\\SUMMER\\");
    EXPECT_EQ(rowText(8, 2, 40), "\\Photos 2023\\SUMMER\\Beach at dawn\\");
    EXPECT_EQ(rowText(9, 2, 40), "\\PHOTOS~1\\FAR~1\\") << "too long to fit";
    (void)summer;
}

// In the list the path is cut to 39 columns, but the header has the whole screen width. The title
// has 11 + 50 = 61 characters and so starts at 40 - 30 = 10. Its colour is the state of the
// subdirectory, Modified, although the file itself is Added.
TEST_F(EntryLinesTest, FileHeaderShowsTheWholeLongPathInTheSubdirectoryColour) {
    VolumeRec* volume = addVolume("WORK");
    std::string longPath = "\\PROJECTS\\CATALOGUE\\SOURCES\\BROWSER\\SCREENS\\TESTS\\";
    SubdirRec* subdir = addSubdir(volume, longPath, Modified);
    FileRec* file = addFile(subdir, "MAIN.CPP", 4711, Added);
    term().type("\x1b");
    int index = 1;
    char key = 0;
    selectFile(AllowPrint | AllowModify, index, "display", key);
    std::string title = "WORK       " + longPath;
    int from = 40 - static_cast<int>(title.size()) / 2;
    EXPECT_EQ(screenText(2, from, from + static_cast<int>(title.size()) - 1), title);
    EXPECT_EQ(screenAttrAt(from, 2), color(ModifiedFile));
    EXPECT_EQ(screenText(5, 2, 24), "MAIN.CPP           4711");
    EXPECT_EQ(screenAttrAt(2, 5), color(MenuSelected));
    EXPECT_EQ(screenText(24, 2, 19), formatDateTime(file->dateTime));
    EXPECT_EQ(catalog.currentFile, file);
    // Without SelectMode there is no title in the prompt.
    EXPECT_EQ(screenRow(25).find("Select"), std::string::npos);
}

// A member line has a blank, two tree characters, the name in 12 columns and the size in 8, so
// that it ends in the same column as a file line. The name and size are built from the kind's
// number, which ties each row to its own case.
TEST_F(EntryLinesTest, FileAndMemberLinesWithTheTreeCharactersOfTheirKind) {
    struct Case {
        MemberKind kind;
        unsigned char first, second;
    };
    SubdirRec* subdir = addVolume("WORK")->firstSubdir;
    FileRec* archive = addFile(subdir, "PACK.ZIP", 123456, Modified);
    const Case cases[] = {
        {ArcMember, 195, 196}, {ZipMember, 204, 205},         {PakMember, 198, 205},
        {ZooMember, 198, 240}, {LbrMember, 199, 196},         {LzhMember, 199, 240},
        {TarMember, 195, 205}, {SevenZipMember, 204, 196},    {RarMember, 195, 240},
        {CabMember, 204, 240}, {OtherArchiveMember, 199, 205}};
    for (const Case& c : cases)
        addMember(archive, std::string("M") + std::to_string(c.kind) + ".TXT", c.kind,
                  1000 * c.kind);
    term().type("\x1b");
    int index = 1;
    char key = 0;
    selectFile(0, index, "display", key);
    // The archive and its 11 members.
    ASSERT_EQ(catalog.fileTable.count(), 12);
    EXPECT_EQ(screenText(5, 2, 24), "PACK.ZIP         123456");
    for (int k = 0; k < 11; ++k) {
        int row = 6 + k;
        std::string line = screenText(row, 2, 25);
        EXPECT_EQ(line[0], ' ');
        // The tree characters are above 127 and plain char may be signed, so both sides are
        // compared as unsigned.
        EXPECT_EQ(static_cast<unsigned char>(line[1]), cases[k].first) << k;
        EXPECT_EQ(static_cast<unsigned char>(line[2]), cases[k].second) << k;
        std::string name = "M" + std::to_string(cases[k].kind) + ".TXT";
        std::string size = std::to_string(1000 * cases[k].kind);
        EXPECT_EQ(line.substr(3), name + std::string(12 - name.size(), ' ') +
                                      std::string(8 - size.size(), ' ') + size + " ");
        // The archive is Modified, but its members are drawn in the colour of their own state.
        EXPECT_EQ(screenAttrAt(2, row), color(UnchangedFile));
    }
    // Every kind is told apart by its pair alone.
    std::set<std::pair<unsigned char, unsigned char>> pairs;
    // Equal pairs would collapse in the set and make it smaller than the table.
    for (const Case& c : cases)
        pairs.emplace(c.first, c.second);
    EXPECT_EQ(pairs.size(), std::size(cases));
}

// A file line has 11 columns after the name, enough for the 10 digits of 5368709120 but not for
// 12, so 100000000000 / 1024 = 97656250 is shown with K. A member has 8 columns, where the same
// 5368709120 bytes have to become 5242880K.
TEST_F(EntryLinesTest, SizesPast2GBInFullWhereTheyFitElseWithTheirUnit) {
    VolumeRec* volume = addVolume("WORK");
    FileRec* video = addFile(volume->firstSubdir, "VIDEO.MKV", 0);
    setFileSize(*video, 5LL << 30);
    FileRec* huge = addFile(volume->firstSubdir, "HUGE.IMG", 0);
    setFileSize(*huge, 100000000000LL); // 12 digits
    FileRec* archive = addFile(volume->firstSubdir, "PACK.ZIP", 0);
    setFileSize(*addMember(archive, "MOVIE.MKV", ZipMember, 0), 5LL << 30);
    term().type("\x1b");
    int index = 1;
    char key = 0;
    selectFile(0, index, "display", key);
    EXPECT_EQ(screenText(5, 2, 24), "VIDEO.MKV    5368709120");
    EXPECT_EQ(screenText(6, 2, 24), "HUGE.IMG      97656250K");
    EXPECT_EQ(screenText(8, 5, 24), "MOVIE.MKV   5242880K");

    // The volume line: thousands of bytes in 7 places, then a unit.
    for (auto [free, shown] : {std::pair{9999999499LL, "9999999 WORK       "},
                               std::pair{5LL << 40, "  5120G WORK       "}}) {
        // The first value rounds down to 9999999, the largest number that 7 columns hold. The
        // second needs a unit: 5242880M has 8 characters, one too many, so the next unit gives
        // 5120G.
        setVolumeSpace(*volume, 0, free);
        setWindow(1, 1, 80, screen.rows);
        gotoXY(2, 5);
        drawVolumeLine(1, NormalText);
        EXPECT_EQ(screenText(5, 2, 20), shown);
    }
}

// The colour is found by casting the state's number to a ColorRole, so the first roles must stand
// in the same order as the states. End moves the highlight to the fourth line, which therefore
// cannot show its Deleted colour here; the subdirectory test checks that one.
TEST_F(EntryLinesTest, FileLinesInStateColours) {
    SubdirRec* subdir = addVolume("WORK")->firstSubdir;
    for (ChangeState state : {Unchanged, Modified, Added, Deleted})
        addFile(subdir, std::string("F") + std::to_string(state), 1, state);
    term().extended(KeyEnd);
    term().type("\x1b");
    int index = 1;
    char key = 0;
    selectFile(0, index, "display", key);
    EXPECT_EQ(index, 4);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(screenAttrAt(2, 5 + k), color(static_cast<ColorRole>(k)));
    EXPECT_EQ(screenAttrAt(2, 8), color(MenuSelected));
}

// The table is in display order, each archive directly followed by its members, and they count as
// positions of their own. Two steps down from A.ARC thus reach its second member, position 3, not
// the third file. The index is passed by reference and brings that position back.
TEST_F(EntryLinesTest, SelectFileListsEachFileFollowedByItsMembers) {
    SubdirRec* subdir = addVolume("WORK")->firstSubdir;
    FileRec* a = addFile(subdir, "A.ARC");
    FileRec* a1 = addMember(a, "A1", ArcMember);
    FileRec* a2 = addMember(a, "A2", ArcMember);
    FileRec* b = addFile(subdir, "B.TXT");
    FileRec* c = addFile(subdir, "C.LBR");
    FileRec* c1 = addMember(c, "C1", LbrMember);
    term().extended(KeyDown);
    term().extended(KeyDown);
    term().key(KeyEnter);
    int index = 1;
    char key = 0;
    selectFile(SelectMode, index, "DELETE", key);
    EXPECT_EQ(key, 13);
    const FileRec* expected[] = {a, a1, a2, b, c, c1};
    ASSERT_EQ(catalog.fileTable.count(), 6);
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(catalog.fileTable[p], expected[p - 1]) << p;
    EXPECT_EQ(index, 3);
    EXPECT_EQ(catalog.currentFile, a2);
    EXPECT_EQ(currentFilePosition(), 3);
    // No F5 in the prompt, because AllowPrint was not passed.
    EXPECT_NE(screenRow(25).find("Select File to DELETE  [ESC]exit  [F9]details"),
              std::string::npos);
}

// With nothing to choose from, the caller still gets 27 in key, so it can treat an empty list like
// a cancelled selection. The Enter that dismisses the message must not come back as 13, which
// would mean that an entry was chosen.
TEST_F(EntryLinesTest, NoFilesAndNoVolumesComeBackAsEsc) {
    char key = 0;
    int index = 1;
    std::string shown;
    // The hook runs before a key is read, so it catches the message while it is still on the
    // screen.
    term().beforeKey = [&](int) { shown = windowRow(2); };
    term().key(KeyEnter);
    selectVolume(AllowModify, index, "display", key);
    EXPECT_EQ(key, 27);
    EXPECT_NE(shown.find("No volumes to select"), std::string::npos);

    addVolume("EMPTY");
    term().beforeKey = [&](int) { shown = windowRow(shell.middleRow); };
    term().type("\x1b\r");
    // Reset, so that the 27 of the first call cannot pass for the result of the second.
    key = 0;
    selectFile(SelectMode, index, "modify", key);
    EXPECT_EQ(key, 27);
    EXPECT_NE(shown.find("No files found"), std::string::npos);
    EXPECT_TRUE(term().keys.empty()); // waitEnter passed over Esc
}

TEST_F(EntryLinesTest, SelectSubdirIgnoresExtraFlags) {
    addSubdir(addVolume("WORK"), "\\DOS\\");
    std::string status;
    // Overwritten before every key, so in the end it holds the prompt as it stood before the last
    // Esc, after the return from the details.
    term().beforeKey = [&](int) { status = screenRow(25); };
    term().extended(KeyF9);
    term().key(KeyEnter); // the details without AllowModify wait for Enter
    term().key(KeyEsc);
    int index = 1;
    char key = 0;
    selectSubdir(AllowModify | MoreKeys, index, "display", key);
    EXPECT_EQ(key, 27);
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(status.find("[V],[S],[F]more"), std::string::npos);
}

TEST_F(EntryLinesTest, FindResultsMapPositionsAndSetTheCursorsOfEachLevel) {
    VolumeRec* v1 = addVolume("ONE");
    VolumeRec* v2 = addVolume("TWO");
    VolumeRec* v3 = addVolume("THREE");
    SubdirRec* s2 = addSubdir(v2, "\\TWO\\");
    SubdirRec* s3 = addSubdir(v3, "\\THREE\\");
    FileRec* f2 = addFile(s2, "F2.TXT");
    FileRec* f3 = addFile(s3, "F3.TXT");
    catalog.showingFindResults = true;
    volumeResults.append(3);
    volumeResults.append(1);
    catalog.subdirTable.append(s2);
    catalog.subdirTable.append(s3);
    subdirResults.append({2, 3});
    subdirResults.append({1, 2});
    catalog.fileTable.append(f3);
    catalog.fileTable.append(f2);
    f3->volumeIndex = 3;
    f3->subdirIndex = 2;
    f2->volumeIndex = 2;
    f2->subdirIndex = 1;
    const int flags = MoreKeys | AllowPrint | AllowModify;
    int index = 1;
    char key = 0;

    term().extended(KeyDown);
    term().type("s");
    selectEntry(index, flags | VolumeLevel, 4, volumeResults.count(), "display", drawVolumeLine,
                key);
    // With MoreKeys a level letter ends the selection and comes back as typed, in either case; the
    // caller uses it to change level.
    EXPECT_EQ(key, 's');
    EXPECT_EQ(screenText(5, 10, 20), "THREE      ");
    EXPECT_EQ(catalog.currentVolume, v1);

    // The selection before left index on its last position, so it is set again for each level.
    index = 1;
    term().type("F");
    selectEntry(index, flags | SubdirLevel, 2, subdirResults.count(), "display", drawSubdirLine,
                key);
    EXPECT_EQ(key, 'F');
    // Choosing a subdirectory also makes its volume current, and choosing a file sets all three
    // cursors. Otherwise the header and the next level would belong to another volume.
    EXPECT_EQ(catalog.currentSubdir, s3);
    EXPECT_EQ(catalog.currentVolume, v3);
    EXPECT_EQ(screenText(6, 2, 6), "\\TWO\\");

    index = 2;
    term().type("v");
    // Without VolumeLevel or SubdirLevel in the flags the entries are files.
    selectEntry(index, flags, 3, catalog.fileTable.count(), "display", drawFileLine, key);
    EXPECT_EQ(key, 'v');
    EXPECT_EQ(catalog.currentFile, f2);
    EXPECT_EQ(catalog.currentVolume, v2);
    EXPECT_EQ(catalog.currentSubdir, s2);
    EXPECT_NE(screenRow(2).find("TWO        \\TWO\\"), std::string::npos);
}

} // namespace

namespace {

// Positions count from 1, so 0 is free to mean that the cursor is null or its record is not in the
// table. The builder leaves the last added volume and subdirectory current; the file cursor is set
// by hand here.
TEST_F(EntryLinesTest, TablePositionsForF8SearchTheTableForTheCursor) {
    addVolume("ONE");
    VolumeRec* two = addVolume("TWO");
    SubdirRec* dos = addSubdir(two, "\\DOS\\");
    EXPECT_EQ(currentVolumePosition(), 2);
    catalog.subdirTable.append(two->firstSubdir);
    catalog.subdirTable.append(dos);
    EXPECT_EQ(currentSubdirPosition(), 2);
    FileRec* file = addFile(dos, "X.TXT");
    catalog.currentFile = file;
    EXPECT_EQ(currentFilePosition(), 0); // not in the FileTable
    catalog.fileTable.append(file);
    EXPECT_EQ(currentFilePosition(), 1);
    catalog.currentVolume = nullptr;
    EXPECT_EQ(currentVolumePosition(), 0);
}

} // namespace

} // namespace velkor
