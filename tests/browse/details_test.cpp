// The detail views at their rows and columns, and [F9] / [F8] from the browser.
#include <algorithm>
#include <string>
#include <vector>

#include "base/keys.h"
#include "browse/browser.h"
#include "browse/details.h"
#include "browse/entry_lines.h"
#include "catalog/long_name_store.h"
#include "support/catalog_builder.h"
#include "support/program_test.h"
#include "ui/dates.h"
#include "ui/frame.h"

namespace velkor {

namespace {

// Builds small catalogues and checks which text each detail view puts on which row, then opens the
// views from the lists with scripted keys. The views take no record as an argument but show what
// is current in the catalogue, so a test builds its records or sets catalog.currentFile first.
// shown and windowRow count rows in the working window, whose row 1 is screen row 2, while
// screenRow and screenText count from the top of the screen.
class DetailsTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        drawScreenFrame();
    }
    // A working-window row without its trailing blanks.
    static std::string shown(int row) {
        std::string s = windowRow(row);
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
        // empty.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    // The listed rows are skipped, not checked, so their text needs an expectation of its own.
    static void expectOnlyRows(const std::vector<int>& rows) {
        for (int row = 1; row <= 23; ++row) {
            if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
                EXPECT_EQ(shown(row), "") << "row " << row;
            }
        }
    }
};

TEST_F(DetailsTest, VolumeDetails) {
    VolumeRec* volume = addVolume("WORK");
    addSubdir(volume, "\\DOS\\");
    addSubdir(volume, "\\UTIL\\");
    volume->usedBytes = 31457280;
    volume->freeBytes = 1234;
    volume->lastUpdated = packDateTime({1992, 3, 4, 5, 6, 8});
    volume->keywords = keywordChain({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"});
    volume->description = descriptionChain({std::string(40, 'x'), std::string(40, 'y'), "zz"});
    showVolumeDetails();
    EXPECT_EQ(shown(2), "Volume = WORK");
    EXPECT_EQ(windowRow(2).substr(0, 20), "Volume = WORK       ");
    EXPECT_EQ(shown(4), "Used=  31457280  Free=      1234");
    EXPECT_EQ(shown(6), "Last updated - " + formatDateTime(volume->lastUpdated));
    // Two were added above; the third is the one the volume starts with.
    EXPECT_EQ(shown(8), "Contains 3 subdirectories");
    EXPECT_EQ(shown(11), "Keywords :");
    std::string seven;
    // A keyword takes a blank and 10 columns, so seven fill 77 of the 80 columns and the eighth
    // goes to row 14.
    for (int k = 1; k <= 7; ++k)
        seven += " A" + std::to_string(k) + std::string(8, ' ');
    EXPECT_EQ(windowRow(13).substr(0, 77), seven);
    EXPECT_EQ(shown(14), " A8");
    EXPECT_EQ(shown(18), "Description:");
    // Description lines are 40 wide and stand two to a row, so the third starts row 21.
    EXPECT_EQ(windowRow(20), std::string(40, 'x') + std::string(40, 'y'));
    EXPECT_EQ(shown(21), "zz");
    expectOnlyRows({2, 4, 6, 8, 11, 13, 14, 18, 20, 21});
}

TEST_F(DetailsTest, SubdirDetailsShowTheWholePathAndCountFilesNotMembers) {
    VolumeRec* volume = addVolume("WORK");
    std::string longPath = "\\PROJECTS\\CATALOGUE\\SOURCES\\BROWSER\\SCREENS\\TESTS\\";
    SubdirRec* subdir = addSubdir(volume, longPath);
    FileRec* archive = addFile(subdir, "A.ZIP");
    addMember(archive, "M1", ZipMember);
    addMember(archive, "M2", ZipMember);
    addFile(subdir, "B.TXT");
    showSubdirDetails();
    EXPECT_EQ(shown(2), "Volume = WORK");
    EXPECT_EQ(shown(4), "Subdir. = " + longPath);
    // Counting the two members of the archive as well would give 4.
    EXPECT_EQ(shown(6), "Contains 2 files");
    EXPECT_EQ(shown(11), "Keywords :");
    EXPECT_EQ(shown(18), "Description:");
    expectOnlyRows({2, 4, 6, 11, 18});
}

TEST_F(DetailsTest, SpaceAndSizesPast2GBKeepTheirFieldsApart) {
    VolumeRec* volume = addVolume("WORK");
    setVolumeSpace(*volume, 3LL << 40, 999999999);
    catalog.currentVolume = volume;
    showVolumeDetails();
    // Numbers have a field of 10 columns. 3 << 40 would still take 11 in K, as 3221225472K, so it
    // is shown in M: 3 * 1024 * 1024 = 3145728.
    EXPECT_EQ(shown(4), "Used=  3145728M  Free= 999999999");

    drawScreenFrame();
    FileRec* video = addFile(volume->firstSubdir, "VIDEO.MKV", 0);
    setFileSize(*video, 5LL << 30);
    catalog.currentFile = video;
    showFileDetails();
    // Ten digits just fill the field, so no blank is left after the equals sign.
    EXPECT_EQ(shown(8), "Size =5368709120   Last modified - " + formatDateTime(video->dateTime));
    setFileSize(*video, 100000000000LL); // 12 digits
    drawScreenFrame();
    showFileDetails();
    // 100000000000 / 1024 = 97656250, which takes 9 of the 10 columns with its K.
    EXPECT_EQ(shown(8), "Size = 97656250K   Last modified - " + formatDateTime(video->dateTime));
}

TEST_F(DetailsTest, FileDetailsWithAndWithoutMembers) {
    SubdirRec* subdir = addSubdir(addVolume("WORK"), "\\DOS\\");
    FileRec* archive = addFile(subdir, "PACK.ZIP", 98765);
    addMember(archive, "M1", ZipMember);
    addMember(archive, "M2", ZipMember);
    addMember(archive, "M3", ZipMember);
    archive->keywords = keywordChain({"ARCHIVE"});
    catalog.currentFile = archive;
    showFileDetails();
    EXPECT_EQ(shown(2), "Volume = WORK");
    EXPECT_EQ(shown(4), "Subdirectory = \\DOS\\");
    // The name is padded to 12 columns and two blanks before the note; the member shown below has
    // no members and gets no note.
    EXPECT_EQ(shown(6), "Filename = PACK.ZIP      (This file contains 3 other files.)");
    EXPECT_EQ(shown(8), "Size =     98765   Last modified - " + formatDateTime(archive->dateTime));
    EXPECT_EQ(shown(13), " ARCHIVE");
    expectOnlyRows({2, 4, 6, 8, 11, 13, 18});

    drawScreenFrame();
    catalog.currentFile = archive->firstMember;
    showFileDetails();
    EXPECT_EQ(shown(6), "Filename = M1");
    EXPECT_EQ(shown(8).substr(0, 16), "Size =        10");
}

TEST_F(DetailsTest, TheLongNamesOfSubdirectoriesAndFilesOnARowOfTheirOwn) {
    SubdirRec* subdir = addSubdir(addVolume("WORK"), "\\PHOTOS~1\\");
    setLongName(*subdir, "Photos \xE2\x80\x93 2023"); // an en dash CP437 lacks
    FileRec* photo = addFile(subdir, "IMG_24~2.JPG", 5);
    setLongName(*photo, "IMG_20230801_100002.jpg");
    showSubdirDetails();
    // The dash is three bytes in UTF-8 but becomes a single question mark, so the replacement goes
    // by character and not by byte.
    EXPECT_EQ(shown(8), "Long name = Photos ? 2023");
    expectOnlyRows({2, 4, 6, 8, 11, 18});
    drawScreenFrame();
    catalog.currentFile = photo;
    showFileDetails();
    EXPECT_EQ(shown(10), "Long name = IMG_20230801_100002.jpg");
    // The file view has its size on row 8, where the subdirectory view puts the long name, so here
    // the name goes on row 10, right above the keywords.
    expectOnlyRows({2, 4, 6, 8, 10, 11, 18});
}

TEST_F(DetailsTest, F9ShowsTheDetailsOfTheHighlightedEntryAndComesBackToThePage) {
    SubdirRec* subdir = addSubdir(addVolume("WORK"), "\\DOS\\");
    addFile(subdir, "ONE.TXT");
    FileRec* two = addFile(subdir, "TWO.TXT", 2222);
    std::vector<std::string> rows, status;
    term().beforeKey = [&](int) {
        rows.push_back(windowRow(6));
        status.push_back(screenRow(25));
    };
    term().extended(KeyDown);
    term().extended(KeyF9);
    term().key(KeyEnter);
    term().key(KeyEsc);
    int index = 1;
    char key = 0;
    selectFile(AllowPrint, index, "display", key);
    EXPECT_EQ(key, 27);
    // Keys read: 0, 80, 0, 67, then Enter on the details, then Esc on the page.
    ASSERT_EQ(rows.size(), 6u);
    // rows[4] was taken just before Enter was read, while the details were on the screen.
    EXPECT_EQ(rows[4].substr(0, 18), "Filename = TWO.TXT");
    EXPECT_NE(status[4].find("Press [ENTER] to continue"), std::string::npos);
    // After the run the list is back, with entry 2 highlighted on screen row 6.
    EXPECT_EQ(screenText(6, 2, 24), "TWO.TXT            2222");
    EXPECT_EQ(screenAttrAt(2, 6), color(MenuSelected));
    EXPECT_NE(screenRow(25).find("[F5]print"), std::string::npos);
    EXPECT_EQ(catalog.currentFile, two);
}

TEST_F(DetailsTest, WithAllowModifyTheDetailsWaitForEscOrF8) {
    VolumeRec* first = addVolume("FIRST");
    addVolume("SECOND");
    std::vector<std::string> status;
    term().beforeKey = [&](int) { status.push_back(screenRow(25)); };
    term().extended(KeyF9);
    term().key(KeyEnter); // ignored here
    term().extended(KeyF8);
    term().key(KeyEsc); // ends the editing of the volume
    term().type("N");   // and throws it away
    term().extended(KeyF9);
    term().key(KeyEsc);
    term().key(KeyEsc);
    int index = 1;
    char key = 0;
    selectVolume(AllowModify, index, "display", key);
    EXPECT_EQ(key, 27);
    EXPECT_TRUE(term().keys.empty());
    // Three extended keys take six reads, and Enter, Esc, N, Esc and Esc five more. status[6] was
    // taken before N and status[7] before the second F9, so editing goes back to the list and not
    // to the details.
    ASSERT_EQ(status.size(), 11u);
    EXPECT_NE(status[2].find("Press [ESC] to continue - [F8] to modify"), std::string::npos);
    EXPECT_NE(status[6].find("Is this correct?"), std::string::npos);
    EXPECT_NE(status[7].find("Select Volume to display"), std::string::npos);
    EXPECT_EQ(catalog.volumeTable.count(), 2);
    // SECOND was added last, so it is the choice of entry 1 in the list that makes FIRST current.
    EXPECT_EQ(catalog.currentVolume, first);
}

} // namespace

} // namespace velkor
