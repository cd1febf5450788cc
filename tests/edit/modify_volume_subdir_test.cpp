// Changing and adding volumes and subdirectories by hand.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/options.h"
#include "browse/details.h"
#include "edit/modify.h"
#include "edit_test_support.h"
#include "ui/dates.h"
#include "ui/frame.h"

namespace velkor {

namespace {

// Plays scripted keystrokes into the Modify functions and compares the resulting catalogue,
// written out as one line of text, with what the edit should leave. Most tests go through
// modifyMenu(): a letter picks the list, Enter an entry, the fields follow, and Y or N answers the
// closing question; the two detail view tests call modifyVolume() or modifySubdir() directly. Both
// fixtures stamp their volumes with this old date first, so a volume that was committed can be
// told from one that was left alone. The whole script has to be queued before the call, since the
// call returns only when the keys have led it out.
const PackedDateTime longAgo = packDateTime({1990, 2, 3, 4, 5, 6});

// Three volumes in name order, each with one file in its root and an empty \SUB\. Only the first
// has keywords and a description, so a test can see whether they travel with it.
class ModifyVolumeTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        for (const char* name : {"ALPHA", "MIDDLE", "ZULU"}) {
            VolumeRec* v = addVolume(name);
            v->lastUpdated = longAgo;
            v->usedBytes = 1000;
            v->freeBytes = 2000;
            // The file takes the first letter of its volume, as in A.TXT for ALPHA, so the text
            // shows which subdirectories belong to which volume after a move.
            addFile(v->firstSubdir, std::string(name).substr(0, 1) + ".TXT");
            addSubdir(v, "\\SUB\\");
        }
        catalog.volumeTable[1]->keywords = keywordChain({"FIRST"});
        catalog.volumeTable[1]->description = descriptionChain({"the first disk"});
    }
};

// Each volume is its name and, in brackets, its subdirectories parted by semicolons; each of those
// is a path, a colon and its files with their sizes.
const std::string threeVolumes =
    "ALPHA[\\:A.TXT=100;\\SUB\\:] MIDDLE[\\:M.TXT=100;\\SUB\\:] ZULU[\\:Z.TXT=100;\\SUB\\:]";

TEST_F(ModifyVolumeTest, AcceptedUntouchedTheVolumeIsUpdatedNow) {
    // The list opens on the entry for adding, so Ctrl+Home is needed to reach ALPHA. The first Esc
    // leaves the fields for the question, the last one leaves the menu.
    script(Keys().text("V").extended(KeyCtrlHome).enter().esc().text("Y").esc());
    modifyMenu();
    EXPECT_EQ(volumesText(), threeVolumes);
    VolumeRec* alpha = catalog.volumeTable[1];
    EXPECT_EQ(alpha->lastUpdated, nowPacked());
    // Guards the check above: if the clock happened to read longAgo, equality would hold without
    // any new stamp.
    EXPECT_NE(alpha->lastUpdated, longAgo);
    EXPECT_EQ(alpha->usedBytes, 1000);
    EXPECT_EQ(alpha->freeBytes, 2000);
    EXPECT_EQ(alpha->keywords->text.str(), padded<10>("FIRST").str());
    EXPECT_EQ(alpha->description->text.str(), "the first disk");
    EXPECT_TRUE(shell.catalogChanged);
}

// ALPHA becomes OMEGA and goes from position 1 to 2, between MIDDLE and ZULU. The name is typed in
// lower case and stored in upper case.
TEST_F(ModifyVolumeTest, ARenamedVolumeMovesToItsPlaceWithAllItsSubdirectories) {
    script(Keys()
               .text("V")
               .extended(KeyCtrlHome)
               .enter()
               .text("omega")
               .enter()
               .text("5")
               .enter()
               .esc()
               .text("Y")
               .esc());
    modifyMenu();
    EXPECT_EQ(
        volumesText(),
        "MIDDLE[\\:M.TXT=100;\\SUB\\:] OMEGA[\\:A.TXT=100;\\SUB\\:] ZULU[\\:Z.TXT=100;\\SUB\\:]");
    // The lookup uses the new position: the 5 typed as used bytes and the old keywords must both
    // be found there.
    EXPECT_EQ(catalog.volumeTable[2]->usedBytes, 5);
    EXPECT_EQ(catalog.volumeTable[2]->keywords->text.str(), padded<10>("FIRST").str());
    // Text taken on both sides of reloaded() must agree, so the new order and the subdirectories
    // have to outlast the reload.
    std::string before = volumesText();
    reloaded();
    EXPECT_EQ(volumesText(), before);
}

// The seven bare Enters pass the free space and the six date parts, 1 + 6, so that KW lands in the
// keywords. Enter in the description leads straight to the question, which is why Y follows
// without Esc.
TEST_F(ModifyVolumeTest, EveryFieldInTurnThenShiftTabBackToTheName) {
    // Name, used, free, six date parts, keywords, description; Shift+Tab on the first
    // field goes to the description.
    script(Keys()
               .text("V")
               .extended(KeyCtrlHome)
               .enter()
               .text("111")
               .enter()
               .text("222")
               .enter()
               .enter(7)
               .text("KW")
               .enter()
               .text("desc")
               .enter()
               .text("Y")
               .text("V")
               .extended(KeyCtrlHome)
               .enter()
               .shiftTab()
               .text("other")
               .enter()
               .text("Y")
               .esc());
    modifyMenu();
    // "111" went into the name; the volume sorted first again as "111".
    VolumeRec* v = catalog.volumeTable[1];
    EXPECT_EQ(v->name.str(), padded<11>("111").str());
    EXPECT_EQ(v->usedBytes, 222);
    // A field passed with a bare Enter keeps its stored value.
    EXPECT_EQ(v->freeBytes, 2000);
    EXPECT_EQ(v->keywords->text.str(), padded<10>("KW").str());
    // The second round typed over "desc": text typed on entering a field replaces what was there
    // instead of being added to it.
    EXPECT_EQ(v->description->text.str(), "other");
}

// Enter without Ctrl+Home takes the entry for adding. The new volume gets a root with no files and
// sorts in before ZULU.
TEST_F(ModifyVolumeTest, TheAddVolumeEntryAddsAVolumeWithARootSubdirectory) {
    script(Keys().text("V").enter().text("NEW DISK").enter().esc().text("Y").esc());
    modifyMenu();
    // Cutting the common text at " ZULU" keeps ALPHA and MIDDLE, so only the inserted volume and
    // the one after it are spelled out.
    EXPECT_EQ(volumesText(), threeVolumes.substr(0, threeVolumes.find(" ZULU")) +
                                 " NEW DISK[\\:] ZULU[\\:Z.TXT=100;\\SUB\\:]");
    EXPECT_EQ(catalog.volumeTable[3]->lastUpdated, nowPacked());
}

// Enter through the fields of the entry for adding leaves its text, which is no name: Y is
// refused with the error tone until a name is typed.
TEST_F(ModifyVolumeTest, TheUntouchedAddVolumeNameIsRefusedWithATone) {
    // The tone counter is not reset here, so only its growth during this test counts.
    int before = errorTones();
    // This Y is the one refused. The keys queued next begin with a name, so they work only if the
    // refusal leads back to the name field.
    script(Keys().text("V").enter().enter().esc().text("Y"));
    script(Keys().text("new disk").enter().esc().text("Y").esc());
    modifyMenu();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(errorTones() - before, 1);
    EXPECT_EQ(volumesText(), threeVolumes.substr(0, threeVolumes.find(" ZULU")) +
                                 " NEW DISK[\\:] ZULU[\\:Z.TXT=100;\\SUB\\:]");
}

// The date committed is the copy's, made when Modify began: the view shows it from the
// first field on, not the volume's old one.
TEST_F(ModifyVolumeTest, TheDateRowShowsTheDateThatIsCommitted) {
    std::vector<std::string> dateRows;
    // The row is caught before each key is read, whatever is on the screen then; rows caught over
    // the menu or the list lack the label and are skipped below.
    term().beforeKey = [&](int) { dateRows.push_back(windowRow(6)); };
    script(Keys().text("V").extended(KeyCtrlHome).enter().esc().text("N").esc());
    modifyMenu();
    // Counts the rows really checked, because a loop that skipped every row would pass without
    // testing anything.
    int shown = 0;
    for (const std::string& row : dateRows) {
        if (row.find("Last updated - ") == std::string::npos)
            continue;
        ++shown;
        EXPECT_NE(row.find(formatDateTime(nowPacked())), std::string::npos) << row;
    }
    EXPECT_GE(shown, 2); // in the name field and at the question
}

// The largest sizes keep their blanks: editing a free space over 1 GB does not run into
// "Free=", nor the used bytes before it.
TEST_F(ModifyVolumeTest, TheLargestSizesKeepTheirFieldsApart) {
    // The largest signed 32-bit value, ten digits long, gives the widest number either field can
    // hold.
    catalog.volumeTable[1]->usedBytes = 2147483647;
    catalog.volumeTable[1]->freeBytes = 2147483647;
    std::vector<std::string> sizeRows;
    term().beforeKey = [&](int) { sizeRows.push_back(windowRow(4)); };
    script(Keys().text("V").extended(KeyCtrlHome).enter().enter().enter().esc().text("N").esc());
    modifyMenu();
    int shown = 0;
    for (const std::string& row : sizeRows) {
        if (row.rfind("Used=", 0) != 0)
            continue;
        ++shown;
        // The 33 characters are 5 for "Used=", 10 digits, 2 blanks, 5 for "Free=", 10 digits and
        // the blank after them.
        EXPECT_EQ(row.substr(0, 33), "Used=2147483647  Free=2147483647 ") << row;
    }
    EXPECT_GE(shown, 3); // in the name, used and free fields
}

TEST_F(ModifyVolumeTest, NOrEscInTheListChangesNothing) {
    // Taken before the edits, so that records made for a refused change or a refused new volume
    // show up if they are left behind.
    std::size_t records = liveRecordCount();
    // Three ways out, each of which returns to the menu: Esc in the list, N after a rename, and N
    // after naming a new volume.
    script(Keys()
               .text("V")
               .esc()
               .text("V")
               .extended(KeyCtrlHome)
               .enter()
               .text("CHANGED")
               .enter()
               .esc()
               .text("N")
               .text("V")
               .enter()
               .text("NEW")
               .enter()
               .esc()
               .text("N")
               .esc());
    modifyMenu();
    EXPECT_EQ(volumesText(), threeVolumes);
    EXPECT_EQ(catalog.volumeTable[1]->lastUpdated, longAgo);
    EXPECT_EQ(liveRecordCount(), records);
}

TEST_F(ModifyVolumeTest, FromTheDetailViewTheVolumeAtThePositionIsChanged) {
    // The position handed to modifyVolume() below must match the volume on show: 2 is MIDDLE.
    // There is no list to pass through, so the keys start in the name field.
    catalog.currentVolume = catalog.volumeTable[2];
    drawScreenFrame();
    showVolumeDetails();
    script(Keys().text("BETA").enter().esc().text("Y"));
    modifyVolume(false, 2);
    EXPECT_EQ(
        volumesText(),
        "ALPHA[\\:A.TXT=100;\\SUB\\:] BETA[\\:M.TXT=100;\\SUB\\:] ZULU[\\:Z.TXT=100;\\SUB\\:]");
    // The changed volume replaces the old one, so the count stays at three.
    EXPECT_EQ(catalog.volumeTable.count(), 3);
}

// [F5] in Modify's volume and subdirectory lists, which end on the entry for adding: the
// listing holds the catalogue's entries only.
TEST_F(ModifyVolumeTest, TheEntryForAddingIsNotListed) {
    for (const char* menu : {"V", "S"}) {
        SCOPED_TRACE(menu);
        shell.printFileName = path("LIST.PRN");
        // Removes the listing of the round before, which would otherwise satisfy the checks if
        // this round wrote none.
        std::remove(path("LIST.PRN").c_str());
        Keys keys;
        keys.text(menu);
        if (*menu == 'S')
            keys.enter();                                       // the first volume
        keys.extended(KeyF5).text("F").enter().text("N").esc(); // the listing together
        keys.esc().esc();                                       // the list, the menu
        script(keys);
        modifyMenu();
        EXPECT_TRUE(term().keys.empty());
        std::ifstream in(path("LIST.PRN"), std::ios::binary);
        std::string listing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // These two finds prove that a listing was written; an empty one would pass the search for
        // ADD by itself.
        EXPECT_NE(listing.find("ZULU"), std::string::npos);
        EXPECT_NE(listing.find("\\SUB\\"), std::string::npos);
        EXPECT_EQ(listing.find("ADD"), std::string::npos) << listing;
        EXPECT_EQ(volumesText(), threeVolumes);
    }
}

class ModifySubdirTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        volume = addVolume("WORK");
        volume->lastUpdated = longAgo;
        addFile(volume->firstSubdir, "R.TXT");
        docs = addSubdir(volume, "\\DOCS\\", Modified);
        addFile(docs, "D.TXT");
        addSubdir(volume, "\\GAMES\\");
    }
    VolumeRec* volume = nullptr;
    SubdirRec* docs = nullptr;
};

// Each case runs on a catalogue of its own. A bare Enter in the list takes the entry for adding,
// while Ctrl+Home and Down reach \DOCS\, the second after the root. A single blank typed as the
// path clears it: a new entry is then dropped and a changed one keeps its old path.
TEST_F(ModifySubdirTest, PathsAsTyped) {
    struct Case {
        const char* what;
        Keys keys; // after the volume was chosen
        std::string expected;
    };
    std::vector<Case> cases = {
        {"a new one is stored upper-cased and sorted in, Unchanged",
         Keys().enter().text("\\basic\\").enter().esc().text("Y"),
         "WORK[\\:R.TXT=100;\\BASIC\\:;\\DOCS\\!1:D.TXT=100;\\GAMES\\:]"},
        {"a new one without backslashes gets them",
         Keys().enter().text("  tools").enter().esc().text("Y"),
         "WORK[\\:R.TXT=100;\\DOCS\\!1:D.TXT=100;\\GAMES\\:;\\TOOLS\\:]"},
        {"a new one given no path is not added", Keys().enter().text(" ").enter().esc().text("Y"),
         "WORK[\\:R.TXT=100;\\DOCS\\!1:D.TXT=100;\\GAMES\\:]"},
        {"a changed one keeps its files and state",
         Keys()
             .extended(KeyCtrlHome)
             .extended(KeyDown)
             .enter()
             .text("\\PAPERS\\")
             .enter()
             .esc()
             .text("Y"),
         "WORK[\\:R.TXT=100;\\GAMES\\:;\\PAPERS\\!1:D.TXT=100]"},
        {"a changed path cleared keeps the old one",
         Keys().extended(KeyCtrlHome).extended(KeyDown).enter().text(" ").enter().esc().text("Y"),
         "WORK[\\:R.TXT=100;\\DOCS\\!1:D.TXT=100;\\GAMES\\:]"},
        {"N changes nothing",
         Keys()
             .extended(KeyCtrlHome)
             .extended(KeyDown)
             .enter()
             .text("\\X\\")
             .enter()
             .text("KW")
             .enter()
             .esc()
             .text("N"),
         "WORK[\\:R.TXT=100;\\DOCS\\!1:D.TXT=100;\\GAMES\\:]"},
        {"Esc in the list changes nothing", Keys().esc(),
         "WORK[\\:R.TXT=100;\\DOCS\\!1:D.TXT=100;\\GAMES\\:]"},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp() once per test, so the later cases need a new program and
        // catalogue made by hand. This also points volume and docs at the new records.
        freshProgram();
        SetUp();
        // Calls to script() add to the same queue, so the three below play as one run: into the
        // list, the case, out of the menu.
        script(Keys().text("S").enter());
        script(c.keys);
        script(Keys().esc());
        modifyMenu();
        EXPECT_EQ(volumesText(), c.expected) << c.what;
        // Keys left over would mean the menu ended early, and they would spill into the next case.
        EXPECT_TRUE(term().keys.empty()) << c.what;
        std::string before = volumesText(false);
        reloaded();
        EXPECT_EQ(volumesText(false), before) << c.what;
    }
}

TEST_F(ModifySubdirTest, TheUntouchedAddSubdirectoryPathIsRefusedWithATone) {
    int before = errorTones();
    // The second Enter chooses the volume's entry for adding and the third passes its path
    // untouched, so this Y is refused.
    script(Keys().text("S").enter().enter().enter().esc().text("Y"));
    script(Keys().text("\\new\\").enter().esc().text("Y").esc());
    modifyMenu();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(errorTones() - before, 1);
    EXPECT_EQ(volumesText(), "WORK[\\:R.TXT=100;\\DOCS\\!1:D.TXT=100;\\GAMES\\:;\\NEW\\:]");
}

TEST_F(ModifySubdirTest, KeywordsAndDescriptionGoWithTheSubdirectory) {
    script(Keys()
               .text("S")
               .enter()
               .extended(KeyCtrlHome)
               .extended(KeyDown)
               .enter()
               .enter()
               .text("PAPERS")
               .key(KeyTab)
               .text("OLD")
               .enter()
               .text("letters and notes")
               .enter()
               .text("Y")
               .esc());
    modifyMenu();
    // The checks go through the pointer kept since SetUp(), so the edit must have landed in that
    // same record.
    EXPECT_EQ(entryText(*docs->firstFile), "D.TXT=100");
    EXPECT_EQ(docs->keywords->text.str(), padded<10>("PAPERS").str());
    // Tab moves on to the next keyword, and each keyword is a link of its own in the chain, in the
    // order typed.
    EXPECT_EQ(docs->keywords->next->text.str(), padded<10>("OLD").str());
    EXPECT_EQ(docs->description->text.str(), "letters and notes");
    // Changing a subdirectory stamps the volume that holds it.
    EXPECT_EQ(volume->lastUpdated, nowPacked());
}

TEST_F(ModifySubdirTest, APathOfMoreThan23CharactersKeepsItsTail) {
    // This path has 36 characters, 13 more than the 23 in the test's name.
    std::string longPath = "\\PROJECTS\\CATALOGUE\\SOURCES\\SCREENS\\";
    script(Keys()
               .text("S")
               .enter()
               .extended(KeyCtrlHome)
               .extended(KeyDown)
               .enter()
               .text(longPath)
               .enter()
               .esc()
               .text("Y")
               .esc());
    modifyMenu();
    EXPECT_EQ(fullPath(*docs), longPath);
    reloaded();
    // The record is looked up again through the catalogue after the reload. The new path sorts
    // behind the root and \GAMES\, which makes it third in the chain.
    EXPECT_EQ(fullPath(*catalog.volumeTable[1]->firstSubdir->next->next), longPath);
}

TEST_F(ModifySubdirTest, FromTheDetailViewTheChainIsNotResorted) {
    catalog.currentVolume = volume;
    // The table is filled in chain order, so position 2, passed to modifySubdir() below, is
    // \DOCS\.
    catalog.subdirTable.clear();
    for (SubdirRec* d = volume->firstSubdir; d; d = d->next)
        catalog.subdirTable.append(d);
    catalog.currentSubdir = docs;
    drawScreenFrame();
    showSubdirDetails();
    script(Keys().text("\\ZZZ\\").enter().esc().text("Y"));
    modifySubdir(false, 2);
    EXPECT_EQ(volumesText(), "WORK[\\:R.TXT=100;\\ZZZ\\!1:D.TXT=100;\\GAMES\\:]");
}

} // namespace

} // namespace velkor
