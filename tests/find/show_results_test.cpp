// The result display: switching lists with V, S and F, the cursor of each list, the empty
// lists, [F9] on a result, "Too many matches", and the resort after a changed name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "browse/browsed_entries.h"
#include "catalog/chain_order.h"
#include "find/find_catalog.h"
#include "find/find_criteria.h"
#include "find/find_files.h"
#include "find/show_results.h"
#include "ui/frame.h"

namespace velkor {

namespace {

struct ShowResultsMaps {
    std::map<int, std::string> firstRow, status, middle, row2, row4, whole;
    std::map<int, VolumeRec*> volume;
    std::map<int, SubdirRec*> subdir;
    std::map<int, FileRec*> file;
    std::map<int, bool> showing;
};

class ShowResultsTest : public FindTest, public ShowResultsMaps {
  protected:
    using ShowResultsMaps::operator=;
    // Before each key: the first list row and the status line, by the number of keys read.
    // Keys are counted from the call of watch().
    void watch() {
        *this = ShowResultsMaps{};
        int base = term().keysRead;
        term().beforeKey = [this, base](int read) {
            int n = read - base;
            std::string all;
            for (int r = 1; r <= 25; ++r)
                all += screenRow(r) + "\n";
            whole[n] = all;
            firstRow[n] = screenRow(5);
            status[n] = screenRow(25);
            middle[n] = windowRow(shell.middleRow);
            row2[n] = windowRow(2);
            row4[n] = windowRow(4);
            volume[n] = catalog.currentVolume;
            subdir[n] = catalog.currentSubdir;
            file[n] = catalog.currentFile;
            showing[n] = catalog.showingFindResults;
        };
    }
};

bool has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

TEST_F(ShowResultsTest, SPassesOverTheSubdirectoryListOfASizeSearch) {
    watch();
    term().type("0\r0\r"); // keys 0 to 3
    term().type("s");      // 4: on the volume list
    term().type("S");      // 5: on the file list
    runWithAnswers(findBySize, "");
    EXPECT_TRUE(has(firstRow[4], "      0 BACKUP")) << firstRow[4];
    EXPECT_TRUE(has(firstRow[5], "README")) << firstRow[5];
    EXPECT_TRUE(has(firstRow[6], "README")) << firstRow[6];
    EXPECT_TRUE(has(status[6], "[V],[S],[F]more"));
}

TEST_F(ShowResultsTest, EscEndsTheDisplayFromEveryList) {
    for (const char* before : {"", "s", "f", "F", "sf", "fv"}) {
        watch();
        term().type("*\r");
        term().type(before);
        runWithAnswers(findByName, "");
        int last = static_cast<int>(status.size()) - 1;
        EXPECT_TRUE(has(middle[last], "Name to find")) << before;
        EXPECT_TRUE(showing[last - 1]) << before;
        EXPECT_FALSE(showing[last]) << before;
    }
}

TEST_F(ShowResultsTest, EmptyListsShowTheirMessageAndEnterGoesOn) {
    watch();
    // README finds no volume and no subdirectory.
    term().type("README\r"); // keys 0 to 6
    term().key(KeyEnter);    // 7: no volumes
    term().key(KeyEnter);    // 8: no subdirectories
    term().type("v");        // 9: the file list
                             // 10: no volumes again; Esc ends the display
    runWithAnswers(findByName, "");
    EXPECT_TRUE(has(middle[7], "No matching volumes found"));
    EXPECT_TRUE(has(status[7], "Press [ENTER] to continue - [ESC] to quit"));
    EXPECT_TRUE(has(middle[8], "No matching subdirectories found"));
    EXPECT_TRUE(has(firstRow[9], "README"));
    EXPECT_TRUE(has(middle[10], "No matching volumes found"));
    EXPECT_TRUE(has(middle[11], "Name to find"));
}

TEST_F(ShowResultsTest, EnterInsideAListDoesNothing) {
    watch();
    term().type("*\r");   // 0, 1
    term().key(KeyEnter); // 2
    term().key(KeyEnter); // 3
    runWithAnswers(findByName, "");
    EXPECT_EQ(firstRow[4], firstRow[2]);
    EXPECT_TRUE(has(firstRow[4], "BACKUP"));
    EXPECT_TRUE(showing[4]);
}

TEST_F(ShowResultsTest, EachListKeepsItsCursorWhenSwitching) {
    watch();
    term().type("*\r");       // 0, 1
    term().extended(KeyDown); // 2, 3
    term().extended(KeyDown); // 4, 5: volume 3
    term().type("f");         // 6
    term().extended(KeyDown); // 7, 8: file 2
    term().type("s");         // 9
    term().extended(KeyDown); // 10, 11: subdirectory 2
    term().type("V");         // 12
    term().type("f");         // 13
    term().type("S");         // 14
    runWithAnswers(findByName, "");
    EXPECT_EQ(volume[13], work);
    EXPECT_EQ(file[14], readmeTxt);
    EXPECT_EQ(subdir[15], games1);
    EXPECT_EQ(volume[15], backup1); // a subdirectory result names its own volume
}

TEST_F(ShowResultsTest, DetailsOfResultsNameTheirOwnVolumeAndSubdirectory) {
    watch();
    term().type("DOOM.EXE\r"); // 0 to 8
    term().type("\r\r");       // 9, 10: no volumes, no subdirectories
    term().extended(KeyF9);    // 11, 12
    term().key(KeyEsc);        // 13: the details wait for [ESC] or [F8]
    runWithAnswers(findByName, "");
    EXPECT_EQ(row2[13], "Volume = BACKUP" + blanks(65));
    EXPECT_TRUE(has(row4[13], "Subdirectory = \\GAMES\\"));
    EXPECT_TRUE(has(status[13], "Press [ESC] to continue - [F8] to modify"));
    EXPECT_EQ(volume[13], backup2);
    EXPECT_EQ(subdir[13], games2);

    watch();
    term().type("*\\GAMES\\\r"); // 0 to 8
    term().key(KeyEnter);        // 9: no volumes
    term().extended(KeyEnd);     // 10, 11: the last, \GAMES\ of the second BACKUP
    term().extended(KeyF9);      // 12, 13
    term().key(KeyEsc);          // 14: the details
    runWithAnswers(findByName, "");
    int details = 14;
    EXPECT_TRUE(has(row4[details], "Subdir. = \\GAMES\\")) << row4[details];
    EXPECT_EQ(volume[details], backup2);
}

TEST_F(ShowResultsTest, TooManyMatchesWithEnterShowsAllThreeListsEvenOfASizeSearch) {
    findCapacity = 1;
    watch();
    term().type("\r\r");  // 0, 1: the built-in bounds
    term().key(KeyEnter); // 2: "Too many matches"
    term().type("s");     // 3: the volume list
    term().key(KeyEsc);   // 4: the subdirectory list is shown, empty
    findBySize();
    EXPECT_TRUE(term().keys.empty()); // back to the menu, no prompt
    EXPECT_TRUE(has(row2[2], "Too many matches"));
    EXPECT_TRUE(has(status[2], "Press [ENTER] to continue - [ESC] to quit"));
    EXPECT_TRUE(has(firstRow[3], "BACKUP"));
    EXPECT_TRUE(has(middle[4], "No matching subdirectories found"));
    EXPECT_EQ(files(), (Texts{"README"}));
}

TEST_F(ShowResultsTest, TooManyMatchesWithEscShowsNothing) {
    findCapacity = 3;
    watch();
    term().type("*\r");
    term().key(KeyEsc);
    findByName();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(has(row2[2], "Too many matches"));
    EXPECT_FALSE(showing[2]);
    EXPECT_EQ(files(), (Texts{"README", "README.TXT", "GAME.EXE"}));
}

TEST_F(ShowResultsTest, TooManyMatchesOfSubdirectoriesAndInTheSearchesWithoutKeywords) {
    findCapacity = 2;
    watch();
    term().type("\\\r"); // the three roots
    term().key(KeyEsc);
    findByName();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(subdirs(), (Texts{"\\ 1", "\\ 2"}));

    // Without keywords the keyword prompt comes back after the stop.
    watch();
    term().type(" \r");
    term().key(KeyEsc); // "Too many matches"
    term().key(KeyEsc); // the prompt
    findByKeyword();
    EXPECT_TRUE(term().keys.empty());
    int last = static_cast<int>(middle.size()) - 1;
    EXPECT_TRUE(has(middle[last], "Keyword to find"));
}

TEST_F(ShowResultsTest, AChangedFileNameIsResortedWhenTheDisplayEnds) {
    term().type("*.TXT\r");
    term().beforeKey = [&](int n) {
        if (n == 6) { // as Modify would leave it
            readmeTxt->name = padded<12>("AAA.TXT");
            catalog.namesNeedResort = true;
        }
    };
    runWithAnswers(findByName, "");
    EXPECT_FALSE(catalog.namesNeedResort);
    EXPECT_FALSE(catalog.showingFindResults);
    EXPECT_EQ(root1->firstFile, readmeTxt);
    EXPECT_EQ(readmeTxt->next, game);
    EXPECT_EQ(game->next, readme);
}

TEST_F(ShowResultsTest, AVolumeRenamedThroughF8KeepsItsResultsOnTheSameVolumes) {
    term().type("*\r");
    term().extended(KeyF9);
    term().extended(KeyF8);
    term().type("ZZZ\r"); // the first BACKUP sorts to the end of the VolumeTable
    term().key(KeyEsc);
    term().type("Y");
    runWithAnswers(findByName, "");
    EXPECT_EQ(catalog.volumeTable[3]->name.str(), padded<11>("ZZZ").str());
    EXPECT_EQ(volumes(), (std::vector<std::string>{"ZZZ 3", "BACKUP 1", "WORK.1 2"}));
    EXPECT_EQ(subdirResults[1].second, 3);
    expectResultsConsistent();
}

TEST_F(ShowResultsTest, FindFilesMenu) {
    emptyCatalog();
    drawScreenFrame(); // as the main menu leaves it
    watch();
    term().key(KeyEnter);
    findFiles();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(has(row2[0], "No entries found"));

    addVolume("ONE");
    watch();
    term().type("N");   // 0
    term().key(KeyEsc); // 1: the name prompt
    term().key(KeyEsc); // 2: the menu
    findFiles();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(has(middle[1], "Name to find (wildcards *,? ok - [ESC] to quit):"));
    EXPECT_TRUE(has(whole[0], "Find Files"));
    EXPECT_TRUE(has(whole[2], "Multiple copies")); // the menu again after the prompt
}

TEST_F(ShowResultsTest, AMembersArchiveInFindResultsAndInAFileList) {
    runWithAnswers(findByName, "SHOT.GIF\r");
    catalog.showingFindResults = true;
    EXPECT_EQ(memberArchive(2), pics);
    EXPECT_EQ(memberArchive(1), nullptr); // a file
    EXPECT_EQ(memberArchive(3), nullptr); // no entry
    catalog.showingFindResults = false;
    fillFileTable(root1->firstFile);
    catalog.fileTable.append(pics);
    catalog.fileTable.append(picsReadme);
    catalog.fileTable.append(logo);
    EXPECT_EQ(memberArchive(5), pics);
    catalog.fileTable[4] = doom; // not the member's archive
    EXPECT_EQ(memberArchive(5), nullptr);
}

} // namespace

} // namespace velkor
