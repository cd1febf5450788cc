// The information pages: every line of the settings page, the record counts of the second
// page, and the way between them.
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "base/keys.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "options/catalog_counts.h"
#include "options/information.h"
#include "options/options_test.h"
#include "shell/lifecycle.h"
#include "ui/colors.h"

namespace velkor {

namespace {

// Checks the two information pages against settings and small catalogues made in memory. The
// helpers build volumes, subdirectories, files and members in the shared catalog; a test then
// queues its keys, calls showInformation and reads the window. Page contents that must be seen
// while a page waits are taken in beforeKey, whose argument is the number of keys already read.
// The counts are checked in three ways that must agree: countCatalog, the totals of
// writeCatalogRecords, and the numbers on page 2.
KeywordRec* keywords(int n) {
    KeywordRec* first = nullptr;
    for (int i = 0; i < n; ++i) {
        KeywordRec* k = newKeywordRec();
        k->text = padded<10>("KEY" + std::to_string(i));
        // Each record goes in front, so the chain runs backwards: for 3, KEY2, KEY1, KEY0. For 0
        // the result is null, an entry without keywords.
        k->next = first;
        first = k;
    }
    return first;
}

DescLine* description(int lines) {
    DescLine* first = nullptr;
    for (int i = 0; i < lines; ++i) {
        DescLine* d = newDescLine();
        d->text = "line " + std::to_string(i);
        d->next = first;
        first = d;
    }
    return first;
}

// Puts the file at the head of the subdirectory's chain without sorting by name, which is enough
// for counting.
FileRec* addFile(SubdirRec& subdir, std::string_view name) {
    FileRec* file = newFileRec();
    file->name = padded<12>(name);
    file->next = subdir.firstFile;
    subdir.firstFile = file;
    return file;
}

FileRec* addMember(FileRec& file, std::string_view name) {
    FileRec* member = newFileRec();
    member->name = padded<12>(name);
    // The kind is set on the member; the file that holds it is left as it was.
    member->memberKind = ZipMember;
    member->next = file.firstMember;
    file.firstMember = member;
    return member;
}

// A new volume whose first subdirectory gets the path; returns that subdirectory.
SubdirRec& addVolume(std::string_view label, std::string_view rootPath = "\\") {
    createVolume(label);
    // With an empty path the first subdirectory stays as createVolume left it, which is the
    // new-volume marker of the second case.
    if (!rootPath.empty())
        setSubdirPath(rootPath);
    return *catalog.currentSubdir;
}

// Adds to the current volume, so it must follow addVolume. The volume needs a first subdirectory,
// because the walk to the end of the chain starts there without a null check.
SubdirRec& addSubdir(std::string_view path) {
    SubdirRec* last = catalog.currentVolume->firstSubdir;
    while (last->next)
        last = last->next;
    createSubdir(last->next, path);
    return *catalog.currentSubdir;
}

} // namespace

class InformationTest : public OptionsTest {
  protected:
    // The counts as page 2 shows them: the number at the start of each row.
    long long shownCount(int row) const { return std::stoll(windowRow(row).substr(0, 9)); }
};

TEST_F(InformationTest, CountsOfSmallCatalogues) {
    // The figures stand in the order of the cases' lists: the record total, then four groups of
    // volumes, subdirectories, files and members.
    struct Counts {
        long long records, volumes, subdirs, files, members;
        long long volumesNoKeywords, subdirsNoKeywords, filesNoKeywords, membersNoKeywords;
        long long volumesNoDesc, subdirsNoDesc, filesNoDesc, membersNoDesc;
    };
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can capture nothing and work on the shared
        // catalog.
        void (*build)();
        Counts want;
    } cases[] = {
        {"an empty catalogue", [] {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"only the new-volume marker",
         [] { addVolume("EMPTY", ""); },
         {2, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0}},
        {"a path longer than 23 characters",
         [] {
             // Two subdirectories and a volume make 3 records. The second path has 30 characters,
             // more than 23, and takes one more: 4.
             addVolume("LONG");
             addSubdir("\\A-RATHER-LONG-DIRECTORY\\NAME\\");
         },
         {4, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0}},
        {"a file with three keywords and two description lines",
         [] {
             // Keywords and description lines are records too: volume, root and file, 3 keywords
             // and 2 lines make 8.
             SubdirRec& root = addVolume("KEYS");
             FileRec* f = addFile(root, "README.TXT");
             f->keywords = keywords(3);
             f->description = description(2);
         },
         {8, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0}},
        {"volume, subdirectory and member with keywords and descriptions",
         [] {
             // 2 volumes, 2 subdirectories, 1 file and 2 members are 7 entries; 3 keywords and 4
             // description lines bring the total to 14. The second volume has neither keywords nor
             // a description, so it is the 1 in both of the volumes' "without" figures.
             SubdirRec& root = addVolume("ALL");
             // Must come before addVolume("SECOND"), which makes another volume the current one.
             catalog.currentVolume->keywords = keywords(1);
             catalog.currentVolume->description = description(1);
             root.description = description(3);
             FileRec* zip = addFile(root, "A.ZIP");
             addMember(*zip, "X.TXT")->keywords = keywords(2);
             addMember(*zip, "Y.TXT");
             addVolume("SECOND");
         },
         {14, 2, 2, 1, 2, 1, 2, 1, 1, 1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the entries of the earlier cases would be counted again.
        emptyCatalog();
        c.build();
        CatalogCounts counts = countCatalog();
        const Counts& w = c.want;
        EXPECT_EQ(counts.records, w.records);
        EXPECT_EQ(counts.volumes.entries, w.volumes);
        EXPECT_EQ(counts.subdirs.entries, w.subdirs);
        EXPECT_EQ(counts.files.entries, w.files);
        EXPECT_EQ(counts.members.entries, w.members);
        EXPECT_EQ(counts.volumes.withoutKeywords, w.volumesNoKeywords);
        EXPECT_EQ(counts.subdirs.withoutKeywords, w.subdirsNoKeywords);
        EXPECT_EQ(counts.files.withoutKeywords, w.filesNoKeywords);
        EXPECT_EQ(counts.members.withoutKeywords, w.membersNoKeywords);
        EXPECT_EQ(counts.volumes.withoutDescriptions, w.volumesNoDesc);
        EXPECT_EQ(counts.subdirs.withoutDescriptions, w.subdirsNoDesc);
        EXPECT_EQ(counts.files.withoutDescriptions, w.filesNoDesc);
        EXPECT_EQ(counts.members.withoutDescriptions, w.membersNoDesc);
        // The summary of an update gives the entries the save wrote, to the same figures.
        EntryTotals totals;
        // The records are really written, but to the null device, so the totals can be compared
        // without leaving a catalog file behind.
        const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(devNull, 0);
        EXPECT_TRUE(writeCatalogRecords(devNull, {}, &totals));
        close(devNull);
        EXPECT_EQ(totals.volumes, w.volumes);
        EXPECT_EQ(totals.subdirs, w.subdirs);
        EXPECT_EQ(totals.files, w.files);
        EXPECT_EQ(totals.members, w.members);

        // Page 2 shows the same counts in their rows.
        script({KeyEnter, KeyEnter});
        // The first Enter leaves page 1, the second page 2. The text of page 2 is still in the
        // window afterwards, so the rows can be read after the return.
        showInformation();
        EXPECT_TRUE(term().keys.empty());
        EXPECT_EQ(shownCount(3), w.records);
        // Pairs of window row and expected count. Rows 10 and 15 are blank and part the three
        // groups.
        long long rows[][2] = {{6, w.volumes},
                               {7, w.subdirs},
                               {8, w.files},
                               {9, w.members},
                               {11, w.volumesNoKeywords},
                               {12, w.subdirsNoKeywords},
                               {13, w.filesNoKeywords},
                               {14, w.membersNoKeywords},
                               {16, w.volumesNoDesc},
                               {17, w.subdirsNoDesc},
                               {18, w.filesNoDesc},
                               {19, w.membersNoDesc}};
        for (auto& r : rows)
            EXPECT_EQ(shownCount(static_cast<int>(r[0])), r[1]) << "row " << r[0];
    }
}

TEST_F(InformationTest, SecondPageTexts) {
    options.catalogFileName = "DISKS.CAT";
    SubdirRec& root = addVolume("ONE");
    addFile(root, "A.TXT");
    script({KeyEnter, KeyEnter});
    std::string status;
    term().beforeKey = [&](int n) {
        // One key has been read, so this is the status line of page 2, not of page 1.
        if (n == 1)
            status = screenRowText(25);
    };
    showInformation();
    EXPECT_EQ(trimmedRight(windowRow(1)), blanks(28) + "Information page 2 of 2");
    EXPECT_EQ(screenAttrAt(40, 2), color(Highlight));
    EXPECT_EQ(screenAttrAt(1, 4), color(NormalText));
    std::string row3 = windowRow(3);
    // The 3 records are the volume, its root and the file. The number of available records that
    // follows is not compared; only the words after it are.
    EXPECT_EQ(row3.substr(0, 33), "        3 records are in use and ");
    EXPECT_NE(row3.find(" are available in 32766 volumes"), std::string::npos) << row3;
    EXPECT_EQ(trimmedRight(windowRow(4)), "     The Current catalog is DISKS.CAT  It contains:");
    const char* texts[][2] = {{"6", "        1 volumes"},
                              {"7", "        1 subdirectories"},
                              {"8", "        1 files"},
                              {"9", "        0 files inside other files"},
                              {"11", "        1 volumes don't have keywords"},
                              {"12", "        1 subdirectories don't have keywords"},
                              {"13", "        1 files don't have keywords"},
                              {"14", "        0 files within files don't have keywords"},
                              {"16", "        1 volumes don't have descriptions"},
                              {"17", "        1 subdirectories don't have descriptions"},
                              {"18", "        1 files don't have descriptions"},
                              {"19", "        0 files within files don't have descriptions"}};
    for (auto& t : texts)
        EXPECT_EQ(trimmedRight(windowRow(std::stoi(t[0]))), t[1]);
    for (int row : {2, 5, 10, 15, 20})
        EXPECT_EQ(trimmedRight(windowRow(row)), "") << row;
    EXPECT_NE(status.find("Press [ENTER] to continue"), std::string::npos);
    // Page 1 offers [ESC] to quit, but page 2 offers Enter alone.
    EXPECT_EQ(status.find("[ESC]"), std::string::npos);
}

// The whole page is compared row by row, blank rows included, so a sentence that moves by one row
// fails as well.
TEST_F(InformationTest, FirstPageShowsEverySetting) {
    options.promptFrequency = 241;
    options.promptLength = 7;
    options.errorFrequency = 0;
    options.errorLength = 0;
    options.colorTable = ColourColors;
    options.graphicsDriver = -2;
    options.textMode = 259;
    options.screenLines = 25;
    options.directVideo = true;
    options.snowCheck = false;
    options.includeHiddenSubdirs = true;
    options.includeHiddenFiles = false;
    // Of the six kinds in the "Files within files" line only ARC and LBR are turned off here, and
    // so only these two show NO.
    options.listArcContents = false;
    options.listLbrContents = false;
    options.alwaysUpdateArchiveContents = true;
    options.showFilesWhileReading = false;
    options.loadCatalogAtStartup = true;
    options.catalogFileName = "A:\\DISKS.CAT";
    options.descriptionFileName = "VELK10.DSC";
    options.viewerProgram = "COMMAND.COM";
    options.volumeLineFormat = "V U";
    // Gives the end of the range in "You have drives 'A' through 'E'".
    shell.lastDriveLetter = 'E';
    script({KeyEsc});
    std::vector<std::string> page;
    term().beforeKey = [&](int) {
        // One Esc means one key read, so the rows are taken once. Row r ends up at index r - 1.
        for (int row = 1; row <= 23; ++row)
            page.push_back(std::string(trimmedRight(windowRow(row))));
    };
    showInformation();
    ASSERT_EQ(page.size(), 23u);
    const std::vector<std::string> expected = {
        blanks(28) + "Information page 1 of 2",
        "Prompt frequency = 241 and length = 7  Error frequency = 0 and length = 0",
        "Color_table = 113  56  40  79  30  23 207  30  63  30 113",
        "Graphics driver = -2 Orig. mode =  3 Text mode =  259 Cursor =  1543 Lines = 25",
        "Direct Video writes are done and snow may not be prevented.",
        "",
        "Hidden Subdirectories are shown and Hidden Files are not shown.",
        "Files within files are shown in:",
        R"( "ZIP" - YES "ARC" - NO  "PAK" - YES "ZOO" - YES "LZH" - YES "LBR" - NO)",
        "Their contents are updated every time they are read.",
        "List contents of other archives (tar, 7z, RAR, CAB, ISO) - YES",
        "You will not be given the opportunity to view the file names as they are read.",
        "",
        "You have drives 'A' through 'E'",
        "You have not modified A:\\DISKS.CAT",
        "You will read a catalog automatically at startup.",
        "Description file = VELK10.DSC",
        "\"TYPE\" program = COMMAND.COM",
        "",
        "Volume line format V U",
        "Subdir line format V S",
        "File   line format Fs d L V T",
        "",
    };
    EXPECT_EQ(page, expected);
    EXPECT_EQ(screenAttrAt(40, 2), ColourColors[Highlight]);
    EXPECT_EQ(screenAttrAt(1, 3), ColourColors[NormalText]);
}

// Turns round the yes-or-no settings of the test before, so that each of these sentences is seen
// in its other wording.
TEST_F(InformationTest, FirstPageSentencesOfTheOtherSettings) {
    options.directVideo = false;
    options.snowCheck = true;
    options.includeHiddenSubdirs = false;
    options.includeHiddenFiles = true;
    options.alwaysUpdateArchiveContents = false;
    options.showFilesWhileReading = true;
    options.loadCatalogAtStartup = false;
    options.listOtherArchiveContents = false;
    // This flag, not a comparison with a file, chooses between "modified" and "not modified".
    shell.catalogChanged = true;
    script({KeyEsc});
    std::vector<std::string> page;
    term().beforeKey = [&](int) {
        for (int row = 1; row <= 23; ++row)
            page.push_back(std::string(trimmedRight(windowRow(row))));
    };
    showInformation();
    // Stops the test before the indexes below could run past the end, should no page have been
    // taken.
    ASSERT_EQ(page.size(), 23u);
    EXPECT_EQ(page[4], "Direct Video writes are not done and snow may be prevented.");
    EXPECT_EQ(page[6], "Hidden Subdirectories are not shown and Hidden Files are shown.");
    EXPECT_EQ(page[9], "Their contents are updated only if the date or size changes.");
    EXPECT_EQ(page[10], "List contents of other archives (tar, 7z, RAR, CAB, ISO) - NO");
    EXPECT_EQ(page[11],
              "You will be given the opportunity to view the file names as they are read.");
    EXPECT_EQ(page[14], "You have modified VELK.CAT");
    EXPECT_EQ(page[15], "You will not read a catalog automatically at startup.");
}

// Only one key is queued, so a second page waiting for a key would find none.
TEST_F(InformationTest, EscOnThePageOneDoesNotShowPageTwo) {
    script({KeyEsc});
    showInformation();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_FALSE(everShown("Information page 2 of 2"));
    EXPECT_TRUE(everShown("Press [ENTER] to continue - [ESC] to quit"));
}

TEST_F(InformationTest, MainMenuShowsNotModifiedAfterStartAndModifiedAfterAnUpdate) {
    shell.lastDriveLetter = 'D';
    // I, Esc; U, Esc at the drive question; I, Esc; Esc, Y to quit.
    script({'I', KeyEsc, 'U', KeyEsc, 'I', KeyEsc, KeyEsc, 'Y'});
    runMainMenu();
    EXPECT_TRUE(term().keys.empty());
    // Each wording must appear exactly once, which ties one to the visit before the update and the
    // other to the visit after it.
    EXPECT_EQ(timesShown("You have not modified VELK.CAT"), 1);
    EXPECT_EQ(timesShown("You have modified VELK.CAT"), 1);
}

} // namespace velkor
