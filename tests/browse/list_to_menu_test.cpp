// "List to": no entries, the walk of volumes, subdirectories and files on the screen with
// its kept positions, the resort after a changed name, and [F5] from a file list.
#include <string>
#include <utility>
#include <vector>

#include "base/keys.h"
#include "browse/list_print.h"
#include "list_support.h"

namespace velkor {

namespace {

class ListToMenuTest : public ListingTest {
  protected:
    // The status line and the first entry row at each key; an extended key counts once.
    void watch() {
        term().beforeKey = [this](int) {
            if (std::exchange(secondOfExtended, false))
                return;
            secondOfExtended = !term().keys.empty() && term().keys.front() == 0;
            screens.push_back(std::string(trimmedRight(screenRow(25))) + "|" +
                              std::string(trimmedRight(screenRow(5))));
        };
    }
    static std::string trimmedRight(const std::string& s) {
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    std::vector<std::string> screens;
    bool secondOfExtended = false;
};

TEST_F(ListToMenuTest, AnEmptyCatalogueHasNoEntries) {
    std::string warning;
    term().beforeKey = [&](int) { warning = windowRow(2); };
    term().key(KeyEnter);
    listToMenu();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_NE(warning.find("No entries found"), std::string::npos);
}

TEST_F(ListToMenuTest, TheWalkGoesStraightToTheFilesOfAVolumeWithOneSubdirectory) {
    makeCatalogue();
    watch();
    term().type("S");
    term().key(KeyEnter); // WORK: three subdirectories
    term().extended(KeyDown);
    term().key(KeyEnter); // \SRC
    term().key(KeyEsc);   // back to the subdirectories, on \SRC no more
    term().key(KeyEsc);   // back to the volumes, still on WORK
    term().extended(KeyDown);
    term().key(KeyEnter); // BACKUP: one subdirectory, its files at once
    term().key(KeyEsc);   // back to the volumes, on BACKUP
    term().key(KeyEsc);   // the "List to" menu
    term().key(KeyEsc);
    listToMenu();
    EXPECT_TRUE(term().keys.empty());
    ASSERT_EQ(screens.size(), 11u);
    auto status = [&](int n) { return screens[static_cast<std::size_t>(n)]; };
    EXPECT_NE(status(1).find("Select Volume to display"), std::string::npos) << status(1);
    EXPECT_NE(status(2).find("Select Subdirectory to display"), std::string::npos) << status(2);
    // The files of \SRC, with [F5] and [F9] and no selection.
    EXPECT_NE(status(4).find("[ESC]exit  [F5]print  [F9]details"), std::string::npos);
    EXPECT_EQ(status(4).find("Select"), std::string::npos) << status(4);
    EXPECT_NE(status(4).find("MAIN.C"), std::string::npos) << status(4);
    EXPECT_NE(status(5).find("Select Subdirectory"), std::string::npos) << status(5);
    EXPECT_NE(status(6).find("Select Volume"), std::string::npos) << status(6);
    // BACKUP has one subdirectory: its files come up at once.
    EXPECT_NE(status(8).find("OLD.DAT"), std::string::npos) << status(8);
    EXPECT_EQ(status(8).find("Select"), std::string::npos) << status(8);
    EXPECT_NE(status(9).find("Select Volume"), std::string::npos) << status(9);
    EXPECT_EQ(catalog.currentVolume, backup);
}

TEST_F(ListToMenuTest, AChangedNameIsResortedWhenTheFileListEnds) {
    VolumeRec* volume = addVolume("DISK");
    addFile(volume->firstSubdir, "Z.TXT");
    addFile(volume->firstSubdir, "A.TXT");
    term().beforeKey = [](int n) {
        if (n == 2) // in the file list, as a modification there would leave it
            catalog.namesNeedResort = true;
    };
    term().type("S");
    term().key(KeyEnter); // DISK, one subdirectory: its files
    term().key(KeyEsc);   // leaves the files
    term().key(KeyEsc);   // leaves the volumes
    term().key(KeyEsc);
    listToMenu();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_FALSE(catalog.namesNeedResort);
    EXPECT_EQ(volume->firstSubdir->firstFile->name, padded<12>("A.TXT"));
}

TEST_F(ListToMenuTest, F5FromAFileListWritesTheListingAndTheListComesBack) {
    makeCatalogue();
    watch();
    term().type("S");
    term().extended(KeyDown);
    term().key(KeyEnter); // BACKUP's files
    term().extended(KeyF5);
    term().type("FLIST\rN"); // File, the name, together
    term().key(KeyEsc);      // leaves "Print to"
    term().key(KeyEsc);      // leaves the files
    term().key(KeyEsc);
    term().key(KeyEsc);
    listToMenu();
    EXPECT_TRUE(term().keys.empty());
    std::string listing = readWholeFile(dir.path("LIST.PRN"));
    EXPECT_NE(listing.find("A.TXT"), std::string::npos);
    EXPECT_NE(listing.find("OLD.DAT"), std::string::npos);
    // After "Print to" the file list is shown again.
    EXPECT_NE(screens[12].find("OLD.DAT"), std::string::npos) << screens[12];
    EXPECT_NE(screens[12].find("[F5]print"), std::string::npos) << screens[12];
}

} // namespace

} // namespace velkor
