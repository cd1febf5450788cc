// Changing and adding files and members by hand: the edit loop with every key, the
// answer to "Is this correct?", and where new entries go.
#include <string>
#include <vector>

#include "base/options.h"
#include "browse/details.h"
#include "edit/modify.h"
#include "edit_test_support.h"
#include "ui/dates.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// Shortcuts into the catalogue, which owns the records. They dangle after emptyCatalog() or
// reloaded(), so a test must read what it needs through them before that.
struct Work {
    VolumeRec* volume;
    SubdirRec* root;
    FileRec* archive;
    FileRec* file;
    SubdirRec* empty;
};

// WORK: "\" holds A.ZIP with the members M1.TXT and M2.TXT, and B.TXT with three keywords
// and a description; "\EMPTY\" holds nothing.
Work buildWork() {
    Work w{};
    w.volume = addVolume("WORK");
    w.root = w.volume->firstSubdir;
    w.archive = addFile(w.root, "A.ZIP", 300);
    addMember(w.archive, "M1.TXT", ZipMember);
    addMember(w.archive, "M2.TXT", ZipMember);
    w.file = addFile(w.root, "B.TXT", 100);
    w.file->keywords = keywordChain({"OLD1", "OLD2", "OLD3"});
    w.file->description = descriptionChain({"old text"});
    w.empty = addSubdir(w.volume, "\\EMPTY\\");
    return w;
}

// B.TXT as buildWork() makes it, in the notation of entryText. It is also the tail of longer
// expectations, where B.TXT must come through unchanged.
const std::string untouched = "B.TXT=100 k:OLD1,OLD2,OLD3 d:old text";

// Repeats a to z. As 26 does not divide 40, the description lines cut from it begin with different
// letters (a, o, c, q and so on), so a lost or swapped line shows up in a comparison.
std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}

// Cuts a text as descriptions are stored, 40 characters to a line, with "/" between lines as
// entryText writes it. 255 characters give six full lines and one of 15; a length that is a
// multiple of 40 gets no empty line at the end.
std::string inLines(const std::string& text) {
    std::string s;
    for (std::size_t at = 0; at < text.size(); at += 40) {
        if (at)
            s += '/';
        s += text.substr(at, 40);
    }
    return s;
}

class ModifyFileTest : public EditTest {
  protected:
    // B.TXT changed from its detail view, as the browser's [F8] does.
    Work editFromDetails(const Keys& keys) {
        Work w = buildWork();
        // Fills the table in the order A.ZIP, M1.TXT, M2.TXT, B.TXT, so the position 4 given to
        // modifyFile below is B.TXT. Adding an entry to buildWork() before B.TXT would shift that
        // number.
        browseFilesOf(w.root);
        catalog.currentVolume = w.volume;
        catalog.currentSubdir = w.root;
        catalog.currentFile = w.file;
        drawScreenFrame();
        showFileDetails();
        // The keys must be queued before the call, which reads them until the edit is accepted or
        // dropped.
        script(keys);
        modifyFile(false, 4);
        return w;
    }
};

// Runs the edit loop once per case and checks the record, its place in the chain and the saved
// file. Eight Enters pass name, size and date and stop on the first keyword; a ninth leaves the
// keywords for the description, and a tenth ends the loop at the question.
TEST_F(ModifyFileTest, EveryKeyOfTheEditLoop) {
    // Name, size, six parts of the date, keywords, description: ten fields.
    const std::string s255 = letters(255);
    struct Case {
        const char* what;
        Keys keys;
        std::string expected;
    };
    // Typing into a field replaces its old text, so "C.TXT" needs no deleting first, and one blank
    // clears a field. Three Tabs from OLD1 pass OLD2 and OLD3 and reach the new slot. The 255th
    // character closes the description by itself: no Enter follows it, and the extra "x" of the
    // next case falls to the question, which waits for Y or N.
    std::vector<Case> cases = {
        {"Enter on every field", Keys().enter(10).text("Y"), untouched},
        {"a new name, then Esc ends the loop and keeps it",
         Keys().text("NEWNAME.TXT").enter().esc().text("Y"),
         "NEWNAME.TXT=100 k:OLD1,OLD2,OLD3 d:old text"},
        {"Shift+Tab on the name goes to the description",
         Keys().shiftTab().text("fresh").enter().text("Y"), "B.TXT=100 k:OLD1,OLD2,OLD3 d:fresh"},
        {"Shift+Tab on the size goes back to the name",
         Keys().enter().shiftTab().text("C.TXT").enter().esc().text("Y"),
         "C.TXT=100 k:OLD1,OLD2,OLD3 d:old text"},
        {"Shift+Tab on the first keyword goes back to the date",
         Keys().enter(8).shiftTab().enter(6).text("NEW").enter(2).text("Y"),
         "B.TXT=100 k:NEW,OLD2,OLD3 d:old text"},
        {"Enter ends the keywords and the later ones stay",
         Keys().enter(8).text("NEW1").enter().esc().text("Y"),
         "B.TXT=100 k:NEW1,OLD2,OLD3 d:old text"},
        {"Tab goes on to the next keyword and past the last to a new one",
         Keys().enter(8).key(KeyTab, 3).text("fourth").enter().esc().text("Y"),
         "B.TXT=100 k:OLD1,OLD2,OLD3,FOURTH d:old text"},
        {"Shift+Tab goes back one keyword",
         Keys().enter(8).key(KeyTab).shiftTab().text("FIRST").enter().esc().text("Y"),
         "B.TXT=100 k:FIRST,OLD2,OLD3 d:old text"},
        {"a keyword cleared to spaces is removed",
         Keys().enter(8).key(KeyTab).text(" ").enter().esc().text("Y"),
         "B.TXT=100 k:OLD1,OLD3 d:old text"},
        {"a new slot left blank adds nothing",
         Keys().enter(8).key(KeyTab, 3).enter().esc().text("Y"), untouched},
        {"the description cleared leaves none", Keys().enter(9).text(" ").enter().text("Y"),
         "B.TXT=100 k:OLD1,OLD2,OLD3"},
        {"255 characters make six lines of 40 and one of 15", Keys().enter(9).text(s255).text("Y"),
         "B.TXT=100 k:OLD1,OLD2,OLD3 d:" + inLines(s255)},
        {"a 256th character is not taken", Keys().enter(9).text(s255).text("x").text("Y"),
         "B.TXT=100 k:OLD1,OLD2,OLD3 d:" + inLines(s255)},
        {"a size that is no number is edited again",
         Keys().enter().text("abc").enter().text("77").enter().esc().text("Y"),
         "B.TXT=77 k:OLD1,OLD2,OLD3 d:old text"},
        {"N throws every change away",
         Keys()
             .text("X.TXT")
             .enter()
             .text("5")
             .enter()
             .enter(6)
             .text("K")
             .enter()
             .text("d")
             .enter()
             .text("N"),
         untouched},
    };
    for (const Case& c : cases) {
        freshProgram();
        Work w = editFromDetails(c.keys);
        EXPECT_EQ(entryText(*w.file), c.expected) << c.what;
        EXPECT_TRUE(term().keys.empty()) << c.what << ": keys left over";
        // The edit is copied back into the same record, so w.file stays valid, and even a new name
        // does not move it: modifyFile does not sort.
        EXPECT_EQ(w.root->firstFile->next, w.file) << c.what;
        EXPECT_EQ(catalog.currentFile, w.file) << c.what;
        // Has to be read before reloaded() frees the records behind w. The table counts from 1,
        // and WORK is its only volume.
        std::string all = filesText(w.root);
        reloaded();
        EXPECT_EQ(filesText(catalog.volumeTable[1]->firstSubdir), all) << c.what;
    }
}

// The script changes both chains of the copy, with a fourth keyword and a new description, before
// N. A copy or chain that was not freed would leave the count above the one taken first.
TEST_F(ModifyFileTest, AnsweringNFreesTheWorkingCopyAndItsChains) {
    buildWork();
    std::size_t before = liveRecordCount();
    // The helper builds WORK again, so the first one must go, or the count would be doubled
    // whatever N did.
    emptyCatalog();
    editFromDetails(
        Keys().enter(8).key(KeyTab, 3).text("MORE").enter().text("long").enter().text("N"));
    EXPECT_EQ(liveRecordCount(), before);
    EXPECT_FALSE(catalog.namesNeedResort);
}

TEST_F(ModifyFileTest, AcceptedChangesMarkTheCatalogueAndKeepTheState) {
    Work w = buildWork();
    // A state other than Unchanged and an old date make it visible that the edit keeps the first
    // and renews the second.
    w.file->state = Modified;
    w.volume->lastUpdated = packDateTime({1990, 1, 1, 0, 0, 0});
    browseFilesOf(w.root);
    catalog.currentVolume = w.volume;
    catalog.currentSubdir = w.root;
    script(Keys().text("Z.TXT").enter().esc().text("Y"));
    // Position 4 alone names B.TXT here: this test neither sets currentFile nor draws the detail
    // view first.
    modifyFile(false, 4);
    EXPECT_EQ(w.file->state, Modified);
    EXPECT_TRUE(catalog.namesNeedResort);
    EXPECT_TRUE(shell.catalogChanged);
    EXPECT_EQ(w.volume->lastUpdated, nowPacked());
    // The name change is sorted in by whoever offered the change.
    EXPECT_EQ(filesText(w.root),
              "A.ZIP=300(M1.TXT=10#2,M2.TXT=10#2)|Z.TXT=100!1 k:OLD1,OLD2,OLD3 d:old text");
}

// Fills B.TXT with K1 to K25, the most the edit loop offers slots for, and checks that the next
// Tab leaves the keywords without making a 26th.
TEST_F(ModifyFileTest, NoSlotIsOfferedAfterTwentyFiveKeywords) {
    Work w = buildWork();
    std::string words;
    // Points at the link to be filled next, first the head in the file and then the "next" of the
    // newest keyword. Appending this way keeps the order K1 to K25 with no special case for the
    // first.
    KeywordRec** link = &w.file->keywords;
    // The old chain is freed before the pointer to it is overwritten, or its three records would
    // be lost.
    freeKeywords(*link);
    *link = nullptr;
    for (int i = 1; i <= 25; ++i) {
        std::string word(1, 'K');
        word += std::to_string(i);
        *link = keywordChain({word});
        link = &(*link)->next;
        if (i > 1)
            words += ',';
        words += word;
    }
    browseFilesOf(w.root);
    catalog.currentVolume = w.volume;
    catalog.currentSubdir = w.root;
    // Tab past the 25th keyword goes on to the description.
    script(Keys().enter(8).key(KeyTab, 25).text("after").enter().text("Y"));
    // Of the 25 Tabs, 24 go from K1 to K25 and the last one leads out, so "after" lands in the
    // description and not in a keyword.
    modifyFile(false, 4);
    EXPECT_EQ(entryText(*w.file), "B.TXT=100 k:" + words + " d:after");
    reloaded();
    EXPECT_EQ(entryText(*catalog.volumeTable[1]->firstSubdir->firstFile->next),
              "B.TXT=100 k:" + words + " d:after");
}

TEST_F(ModifyFileTest, OnATwentyFourLineScreenTheDescriptionStaysInTheWindow) {
    // The height is changed and flushed before anything is drawn, so the details and the edit both
    // work with 24 rows.
    term().acceptRows = 24;
    flushScreen(true);
    const std::string s255 = letters(255);
    Work w = editFromDetails(Keys().enter(9).text(s255).text("Y"));
    EXPECT_EQ(entryText(*w.file), "B.TXT=100 k:OLD1,OLD2,OLD3 d:" + inLines(s255));
    // Nothing scrolled: the fields keep their rows, the text fills the last four.
    EXPECT_EQ(windowRow(2).substr(0, 13), "Volume = WORK");
    EXPECT_EQ(windowRow(18).substr(0, 12), "Description:");
    // Although stored in lines of 40, the text is shown unbroken across full window rows. The four
    // rows are therefore joined without a separator and compared with the whole 255 characters.
    std::string shown;
    for (int row = 19; row <= 22; ++row)
        shown += windowRow(row);
    EXPECT_EQ(shown.substr(0, 255), s255);
    // Draws the stored record afresh, to prove that the detail view lays the text out as the edit
    // loop left it.
    drawScreenFrame();
    catalog.currentFile = w.file;
    showFileDetails();
    shown.clear();
    for (int row = 19; row <= 22; ++row)
        shown += windowRow(row);
    EXPECT_EQ(shown.substr(0, 255), s255);
}

// Position 3 in the table is M2.TXT. The expected text shows it still under A.ZIP and still of
// kind 2, with only name and size changed.
TEST_F(ModifyFileTest, AMemberIsChangedInItsPlace) {
    Work w = buildWork();
    browseFilesOf(w.root);
    catalog.currentVolume = w.volume;
    catalog.currentSubdir = w.root;
    script(Keys().text("M9.TXT").enter().text("55").enter().esc().text("Y"));
    modifyFile(false, 3);
    EXPECT_EQ(filesText(w.root), "A.ZIP=300(M1.TXT=10#2,M9.TXT=55#2)|" + untouched);
}

// Through the menu: the volume, the subdirectory, then the placeholder after the last entry.
class AddFileTest : public ModifyFileTest {
  protected:
    // Every test here starts with WORK in the catalogue and a hook that notes whether the question
    // about members was on the screen when a key was read.
    void SetUp() override {
        ModifyFileTest::SetUp();
        w = buildWork();
        term().beforeKey = [this](int) {
            if (wholeScreen().find("add a member of an existing file") != std::string::npos)
                asked = true;
        };
    }
    // Valid only until reloaded(), like every Work.
    Work w;
    // Stays false if the question never came up. A test that installs a hook of its own replaces
    // the one that sets this.
    bool asked = false;
};

// Down picks \EMPTY\, where the placeholder is the only entry. With no file that could take a
// member, the name follows at once without an N in between. It is typed in small letters and
// stored in capitals.
TEST_F(AddFileTest, AFileAddedToAnEmptySubdirectoryIsNotAskedAboutMembers) {
    script(Keys()
               .text("F")
               .enter()
               .extended(KeyDown)
               .enter()
               .enter()
               .text("new.txt")
               .enter()
               .text("42")
               .enter()
               .esc()
               .text("Y")
               .esc());
    modifyMenu();
    EXPECT_FALSE(asked);
    EXPECT_EQ(filesText(w.empty), "NEW.TXT=42");
    EXPECT_EQ(w.empty->firstFile->dateTime, nowPacked());
    EXPECT_TRUE(term().keys.empty());
}

TEST_F(AddFileTest, ANewFileIsSortedIntoTheChainUnchanged) {
    // A state on the neighbour shows that sorting leaves it alone ("!2" stays on A.ZIP) and that
    // AA.TXT gets none of its own.
    w.root->firstFile->state = Added;
    script(Keys()
               .text("F")
               .enter()
               .enter()
               .enter()
               .text("N")
               .text("AA.TXT")
               .enter()
               .esc()
               .text("Y")
               .esc());
    modifyMenu();
    EXPECT_TRUE(asked);
    // AA.TXT goes between the two files because "." sorts before "A". Its size is 0 since Esc left
    // the loop at the size field.
    EXPECT_EQ(filesText(w.root), "A.ZIP=300!2(M1.TXT=10#2,M2.TXT=10#2)|AA.TXT=0|" + untouched);
    // The placeholder belongs to the list only and must not reach the saved catalogue.
    EXPECT_EQ(reloaded().find("ADD A FILE"), std::string::npos);
}

// The first script takes the placeholder, leaves its name as it is and answers Y. That is refused
// and the loop starts again, so the second script can type a real name straight away.
TEST_F(AddFileTest, TheUntouchedAddAFileNameIsRefusedWithATone) {
    int before = errorTones();
    script(Keys().text("F").enter().extended(KeyDown).enter().enter().enter().esc().text("Y"));
    script(Keys().text("new.txt").enter().esc().text("Y").esc());
    modifyMenu();
    EXPECT_TRUE(term().keys.empty());
    // Counted as a difference, so tones from before the script do not matter; exactly one refusal
    // is expected.
    EXPECT_EQ(errorTones() - before, 1);
    EXPECT_EQ(filesText(w.empty), "NEW.TXT=0");
}

// A size of 100 MB or more keeps "Last modified - " whole beside it while the date is edited.
TEST_F(ModifyFileTest, ALargeSizeKeepsTheDateFieldApart) {
    Work w = buildWork();
    // The largest signed 32-bit number, whose ten digits leave the least room before the date.
    w.root->firstFile->size = 2147483647;
    std::vector<std::string> rows;
    // Keeps row 8 as it stood before each key, so the layout is checked in every field the cursor
    // passes and not just at the end.
    term().beforeKey = [&](int) { rows.push_back(windowRow(8)); };
    script(Keys().text("F").enter().enter().extended(KeyCtrlHome).enter().enter().enter());
    script(Keys().esc().text("N").esc());
    modifyMenu();
    int shown = 0;
    for (const std::string& row : rows) {
        // The lists that come before the details use the same row for other text.
        if (row.rfind("Size =", 0) != 0)
            continue;
        ++shown;
        // The 35 columns are "Size =" with 6, the number with 10, three blanks, and "Last modified
        // - " with 16.
        EXPECT_EQ(row.substr(0, 35), "Size =2147483647   Last modified - ") << row;
    }
    EXPECT_GE(shown, 3); // in the name, size and date fields
}

// After Y a second list asks for the archive, and Enter takes its first entry, A.ZIP. The new
// member gets kind 2 like those already there and is sorted in front of M1.TXT.
TEST_F(AddFileTest, AMemberIsAddedUnderTheArchiveWithItsKind) {
    script(Keys()
               .text("F")
               .enter()
               .enter()
               .enter()
               .text("Y")
               .enter()
               .text("M0.TXT")
               .enter()
               .esc()
               .text("Y")
               .esc());
    modifyMenu();
    EXPECT_EQ(filesText(w.root), "A.ZIP=300(M0.TXT=0#2,M1.TXT=10#2,M2.TXT=10#2)|" + untouched);
}

TEST_F(AddFileTest, AMemberOfAnArchiveWithoutMembersIsAnArcMember) {
    FileRec* plain = w.file;
    script(Keys()
               .text("F")
               .enter()
               .enter()
               .enter()
               .text("Y")
               .extended(KeyCtrlEnd)
               .enter()
               .text("IN.TXT")
               .enter()
               .esc()
               .text("Y")
               .esc());
    modifyMenu();
    EXPECT_EQ(entryText(*plain), "B.TXT=100 k:OLD1,OLD2,OLD3 d:old text(IN.TXT=0#1)");
}

// Down in the archive list moves from A.ZIP to M1.TXT, which cannot hold members itself. The first
// Enter of the second script answers the warning and Esc leaves the menu.
TEST_F(AddFileTest, AMemberChosenAsTheArchiveIsRefused) {
    std::string before = catfile::dumpCatalog();
    std::size_t records = liveRecordCount();
    script(Keys().text("F").enter().enter().enter().text("Y").extended(KeyDown).enter());
    bool warned = false;
    term().beforeKey = [&](int) {
        if (wholeScreen().find("This file is already a member of another file.") !=
            std::string::npos)
            warned = true;
    };
    script(Keys().enter().esc());
    modifyMenu();
    EXPECT_TRUE(warned);
    EXPECT_EQ(catfile::dumpCatalog(), before);
    // The same count as before shows that nothing prepared for the new entry outlives the refusal.
    EXPECT_EQ(liveRecordCount(), records);
}

// Each round goes one list deeper before Esc, and each starts with "F" again because Esc leads
// back to the menu. Equal dumps and record counts show that no placeholder or half-made entry
// stays behind.
TEST_F(AddFileTest, EscInAnyListLeavesNothingBehind) {
    std::string before = catfile::dumpCatalog();
    std::size_t records = liveRecordCount();
    script(Keys()
               .text("F")
               .esc() // the volume list
               .text("F")
               .enter()
               .esc() // the subdirectory list
               .text("F")
               .enter()
               .enter()
               .esc() // the file list
               .text("F")
               .enter()
               .enter()
               .enter()
               .text("Y")
               .esc() // the archive list
               .esc());
    modifyMenu();
    EXPECT_EQ(catfile::dumpCatalog(), before);
    EXPECT_EQ(liveRecordCount(), records);
    EXPECT_TRUE(term().keys.empty());
}

// The list opens on the placeholder, so Ctrl+Home is needed to reach A.ZIP. Unlike modifyFile
// alone, the menu sorts after the change and clears the flag: Z.ZIP moves behind B.TXT and takes
// its members along.
TEST_F(AddFileTest, AChosenFileIsChangedAndResortedByTheMenu) {
    script(Keys()
               .text("F")
               .enter()
               .enter()
               .extended(KeyCtrlHome)
               .enter()
               .text("Z.ZIP")
               .enter()
               .esc()
               .text("Y")
               .esc());
    modifyMenu();
    EXPECT_FALSE(catalog.namesNeedResort);
    EXPECT_EQ(filesText(w.root), untouched + "|Z.ZIP=300(M1.TXT=10#2,M2.TXT=10#2)");
}

} // namespace

} // namespace velkor
