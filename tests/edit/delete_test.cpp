// Deleting volumes, subdirectories, files and members: the chains left behind, the
// questions, the positions kept between deletions, and the catalogue saved afterwards.
#include <string>
#include <vector>

#include "base/options.h"
#include "edit/delete.h"
#include "edit_test_support.h"

namespace velkor {

namespace {

// The catalogue build() makes, in the notation of volumesText: A.ZIP has size 300 and two members
// of size 10 and kind 2. Cases that must change nothing expect this very text, so it and build()
// have to be changed together.
const std::string full = "ONE[\\:A.ZIP=300(M1.TXT=10#2,M2.TXT=10#2)|B.TXT=100|C.TXT=100;"
                         "\\DOCS\\:D.TXT=100;\\GAMES\\:] TWO[\\:X.TXT=100] THREE[\\:]";

class DeleteTest : public EditTest {
  protected:
    // The base class sets up first, so that build() fills a catalogue that is ready for it.
    void SetUp() override {
        EditTest::SetUp();
        build();
    }
    // Separate from SetUp because the table test calls it again after each freshProgram(). It
    // covers the shapes a deletion must relink: an archive with members, files after it, a
    // subdirectory with one file, an empty one, and a volume with nothing but an empty root.
    static void build() {
        VolumeRec* one = addVolume("ONE");
        FileRec* archive = addFile(one->firstSubdir, "A.ZIP", 300);
        addMember(archive, "M1.TXT", ZipMember);
        addMember(archive, "M2.TXT", ZipMember);
        addFile(one->firstSubdir, "B.TXT");
        addFile(one->firstSubdir, "C.TXT");
        addFile(addSubdir(one, "\\DOCS\\"), "D.TXT");
        addSubdir(one, "\\GAMES\\");
        addFile(addVolume("TWO")->firstSubdir, "X.TXT");
        addVolume("THREE");
    }
    // Every question shown on the middle row while the dialogue runs.
    void watchQuestions() {
        questions.clear();
        // The hook runs before a key is read, when the question that key answers is already on the
        // screen. A row equal to the last one noted is skipped, so a question that stays up for
        // several keys counts once, but it is noted again if another text came between.
        term().beforeKey = [this](int) {
            std::string row(trimmedRight(screenRow(shell.middleRow + 1)));
            std::size_t at = row.find_first_not_of(' ');
            if (at != std::string::npos &&
                (questions.empty() || questions.back() != row.substr(at)))
                questions.push_back(row.substr(at));
        };
    }
    std::vector<std::string> questions;
};

// One deletion or refusal per case, each on a newly built catalogue. The result is compared in
// memory first and then after a save and reload, which would show a chain that only looks right
// until it is written.
TEST_F(DeleteTest, WhatIsLeftAfterEachDeletion) {
    struct Case {
        const char* what;
        Keys keys; // after "Delete" was opened; the dialogue is ended with Esc afterwards
        std::string expected;
    };
    // After "F", the first Enter takes volume ONE, the second its root and the third the entry
    // under the cursor. Members are listed right after their archive, so one Down from A.ZIP is
    // M1.TXT and two are M2.TXT. A file or member is confirmed with one Y, a subdirectory or
    // volume with two, which is why N is tried at either question.
    std::vector<Case> cases = {
        {"an archive with its members", Keys().text("F").enter(3).text("Y"),
         "ONE[\\:B.TXT=100|C.TXT=100;\\DOCS\\:D.TXT=100;\\GAMES\\:] TWO[\\:X.TXT=100] THREE[\\:]"},
        {"the first member", Keys().text("F").enter(2).extended(KeyDown).enter().text("Y"),
         "ONE[\\:A.ZIP=300(M2.TXT=10#2)|B.TXT=100|C.TXT=100;\\DOCS\\:D.TXT=100;\\GAMES\\:] "
         "TWO[\\:X.TXT=100] THREE[\\:]"},
        {"a later member",
         Keys().text("F").enter(2).extended(KeyDown).extended(KeyDown).enter().text("Y"),
         "ONE[\\:A.ZIP=300(M1.TXT=10#2)|B.TXT=100|C.TXT=100;\\DOCS\\:D.TXT=100;\\GAMES\\:] "
         "TWO[\\:X.TXT=100] THREE[\\:]"},
        {"the last entry", Keys().text("F").enter(2).extended(KeyCtrlEnd).enter().text("Y"),
         "ONE[\\:A.ZIP=300(M1.TXT=10#2,M2.TXT=10#2)|B.TXT=100;\\DOCS\\:D.TXT=100;\\GAMES\\:] "
         "TWO[\\:X.TXT=100] THREE[\\:]"},
        {"the only file of a subdirectory",
         Keys().text("F").enter().extended(KeyDown).enter(2).text("Y"),
         "ONE[\\:A.ZIP=300(M1.TXT=10#2,M2.TXT=10#2)|B.TXT=100|C.TXT=100;\\DOCS\\:;\\GAMES\\:] "
         "TWO[\\:X.TXT=100] THREE[\\:]"},
        {"the first subdirectory", Keys().text("S").enter(2).text("Y").text("Y"),
         "ONE[\\DOCS\\:D.TXT=100;\\GAMES\\:] TWO[\\:X.TXT=100] THREE[\\:]"},
        {"the last subdirectory", Keys().text("S").enter().extended(KeyCtrlEnd).enter().text("YY"),
         "ONE[\\:A.ZIP=300(M1.TXT=10#2,M2.TXT=10#2)|B.TXT=100|C.TXT=100;\\DOCS\\:D.TXT=100] "
         "TWO[\\:X.TXT=100] THREE[\\:]"},
        {"volume 2 of 3", Keys().text("V").extended(KeyDown).enter().text("YY"),
         "ONE[\\:A.ZIP=300(M1.TXT=10#2,M2.TXT=10#2)|B.TXT=100|C.TXT=100;\\DOCS\\:D.TXT=100;"
         "\\GAMES\\:] THREE[\\:]"},
        {"N to a file", Keys().text("F").enter(3).text("N"), full},
        {"N to the first question for a subdirectory", Keys().text("S").enter(2).text("N"), full},
        {"N to the second question for a subdirectory", Keys().text("S").enter(2).text("YN"), full},
        {"N to the first question for a volume", Keys().text("V").enter().text("N"), full},
        {"N to the second question for a volume", Keys().text("V").enter().text("YN"), full},
        {"Esc in the subdirectory list", Keys().text("S").enter().esc(), full},
        {"Esc in the file list", Keys().text("F").enter(2).esc(), full},
    };
    for (const Case& c : cases) {
        freshProgram();
        build();
        script(c.keys);
        // Esc in a list ends the dialogue by itself.
        if (c.keys.codes.back() != KeyEsc)
            script(Keys().esc());
        deleteMenu();
        EXPECT_EQ(volumesText(), c.expected) << c.what;
        // Keys left over would mean the dialogue asked fewer questions than the case answers.
        EXPECT_TRUE(term().keys.empty()) << c.what;
        // Taken before reloaded(), which empties the catalogue, and without states, since those do
        // not come back from the file.
        std::string before = volumesText(false);
        reloaded();
        EXPECT_EQ(volumesText(false), before) << c.what;
    }
}

// The list is A.ZIP, M1.TXT, M2.TXT, B.TXT, C.TXT, so three Downs reach B.TXT. The second round
// presses no arrow key at all: whatever the kept cursor stands on is deleted, and that has to be
// M1.TXT, not C.TXT, which moved into the place of B.TXT.
TEST_F(DeleteTest, AfterAFileThatFollowsAnArchiveTheCursorIsOnTheArchivesFirstMember) {
    watchQuestions();
    script(Keys()
               .text("F")
               .enter(2)
               .extended(KeyDown)
               .extended(KeyDown)
               .extended(KeyDown)
               .enter()
               .text("Y")
               .text("F")
               .enter(3)
               .text("Y")
               .esc());
    deleteMenu();
    EXPECT_EQ(volumesText(),
              "ONE[\\:A.ZIP=300(M2.TXT=10#2)|C.TXT=100;\\DOCS\\:D.TXT=100;\\GAMES\\:] "
              "TWO[\\:X.TXT=100] THREE[\\:]");
    // The hook also notes other texts of the middle row, so only the rows that begin with the
    // question are compared.
    std::vector<std::string> asked;
    for (const std::string& q : questions)
        if (q.find("Are you sure") == 0)
            asked.push_back(q);
    ASSERT_EQ(asked.size(), 2u);
    // The name is padded to 12 columns, and the byte DB is the solid block of code page 437 after
    // the question.
    EXPECT_EQ(asked[0], "Are you sure that you want to delete B.TXT       ? \xDB");
    EXPECT_EQ(asked[1], "Are you sure that you want to delete M1.TXT      ? \xDB");
}

// Down and Enter take TWO, the second volume. In the next round Enter alone takes the kept second
// position, which is THREE by then, so ONE is the volume that remains.
TEST_F(DeleteTest, TheKeptVolumePositionNamesTheVolumeThatMovedUp) {
    watchQuestions();
    script(
        Keys().text("V").extended(KeyDown).enter().text("YY").text("V").enter().text("YY").esc());
    deleteMenu();
    EXPECT_EQ(volumesText(), "ONE[\\:A.ZIP=300(M1.TXT=10#2,M2.TXT=10#2)|B.TXT=100|C.TXT=100;"
                             "\\DOCS\\:D.TXT=100;\\GAMES\\:]");
    // Volume names are padded to 11 columns here. Comparing the whole list also proves the order
    // and that nothing was asked a third time.
    std::vector<std::string> expected = {
        "Do you want to delete all of TWO        ? \xDB",
        "Are you sure that you want to delete all of TWO        ? \xDB",
        "Do you want to delete all of THREE      ? \xDB",
        "Are you sure that you want to delete all of THREE      ? \xDB",
    };
    std::vector<std::string> asked;
    for (const std::string& q : questions)
        if (q.find("Do you") == 0 || q.find("Are you") == 0)
            asked.push_back(q);
    EXPECT_EQ(asked, expected);
}

// Down picks volume TWO, whose root is its only subdirectory. The third Enter answers the warning,
// not a question, and no Esc is scripted because the dialogue ends by itself after it.
TEST_F(DeleteTest, TheOnlySubdirectoryOfAVolumeIsRefusedAndTheDialogueEnds) {
    bool warned = false;
    term().beforeKey = [&](int) {
        if (screenRow(3).find("You can not delete the only subdirectory on a volume.") !=
            std::string::npos)
            warned = true;
    };
    script(Keys().text("S").extended(KeyDown).enter(2).enter());
    deleteMenu();
    EXPECT_TRUE(warned);
    EXPECT_EQ(volumesText(), full);
    EXPECT_TRUE(term().keys.empty());
}

// Each "YY" round removes the volume then first in the list: ONE, TWO, THREE. The fourth round
// finds none, its Enter answers the message, and the dialogue ends without Esc.
TEST_F(DeleteTest, DeletingEveryVolumeEndsAtNoVolumesToSelect) {
    bool noVolumes = false;
    term().beforeKey = [&](int) {
        if (screenRow(3).find("No volumes to select") != std::string::npos)
            noVolumes = true;
    };
    script(Keys()
               .text("V")
               .enter()
               .text("YY")
               .text("V")
               .enter()
               .text("YY")
               .text("V")
               .enter()
               .text("YY")
               .text("V")
               .enter());
    deleteMenu();
    EXPECT_TRUE(noVolumes);
    EXPECT_EQ(catalog.volumeTable.count(), 0);
    // Zero live records shows that the subdirectories, files and members went with their volumes
    // and not just the table entries.
    EXPECT_EQ(liveRecordCount(), 0u);
    EXPECT_TRUE(term().keys.empty());
}

TEST_F(DeleteTest, AnEmptyCatalogueHasNoEntries) {
    // Takes away what SetUp built. The message then comes before anything can be chosen, so a
    // single Enter is the whole script.
    emptyCatalog();
    bool warned = false;
    term().beforeKey = [&](int) {
        if (wholeScreen().find("No entries found") != std::string::npos)
            warned = true;
    };
    script(Keys().enter());
    deleteMenu();
    EXPECT_TRUE(warned);
    EXPECT_TRUE(term().keys.empty());
}

} // namespace

} // namespace velkor
