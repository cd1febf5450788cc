// The criteria of Find over one small catalogue: each is run through its prompts with
// scripted keys and its volume, subdirectory and file results are compared.
#include <gtest/gtest.h>

#include <algorithm>

#include "find/find_catalog.h"
#include "find/find_criteria.h"
#include "find/find_matches.h"
#include "find/find_state.h"

namespace velkor {

namespace {

struct CriterionCase {
    const char* answers; // what is typed at the prompts
    Texts volumes;
    Texts subdirs;
    Texts files;
};

const Texts allFiles = {"README",    "README.TXT", "GAME.EXE",  "PICS.ZIP", "  README.TXT",
                        "  LOGO",    "  SHOT.GIF", "NOTES.TXT", "A.TXT",    "B.TXT",
                        "OTHER.DAT", "DOOM.EXE",   "A.TXT"};

void checkCase(const CriterionCase& c) {
    EXPECT_EQ(FindTest::volumes(), c.volumes) << c.answers;
    EXPECT_EQ(FindTest::subdirs(), c.subdirs) << c.answers;
    EXPECT_EQ(FindTest::files(), c.files) << c.answers;
    FindTest::expectResultsConsistent();
}

TEST_F(FindTest, NamePatterns) {
    const CriterionCase cases[] = {
        // Without wildcards a name equals the stored, blank-padded name.
        {"README\r", {}, {}, {"README"}},
        // A name without extension is matched with "." appended.
        {"README.*\r", {}, {}, {"README", "README.TXT", "PICS.ZIP", "  README.TXT"}},
        {"*.\r", {}, {}, {"README", "PICS.ZIP", "  LOGO"}},
        // Every file and member, but only the volume names and paths holding a ".".
        {"*.*\r", {"WORK.1 3"}, {}, allFiles},
        {"BACKUP\r", {"BACKUP 1", "BACKUP 2"}, {}, {}},
        {"BACK*\r", {"BACKUP 1", "BACKUP 2"}, {}, {}},
        {"backup\r", {"BACKUP 1", "BACKUP 2"}, {}, {}}, // the field upper-cases
        {"*\\GAMES\\\r", {}, {"\\GAMES\\ 1", "\\DOCS\\GAMES\\ 1", "\\GAMES\\ 2"}, {}},
        {"GAMES\r", {}, {}, {}},
        {"\\\r", {}, {"\\ 1", "\\ 2", "\\ 3"}, {}},
        {"*2\\\r", {}, {"\\PROJECTS\\ALPHA\\VERSION2\\ 1"}, {}},
        {"??????.TXT\r", {}, {}, {"README.TXT", "PICS.ZIP", "  README.TXT"}},
        {"SHOT.GIF\r", {}, {}, {"PICS.ZIP", "  SHOT.GIF"}},
        // Two members of one archive found one after the other: one entry for the archive.
        {"*O*\r",
         {"WORK.1 3"},
         {"\\DOCS\\GAMES\\ 1", "\\PROJECTS\\ALPHA\\VERSION1\\ 1", "\\PROJECTS\\ALPHA\\VERSION2\\ 1",
          "\\PROJECTS\\ALPHA\\VERSION1\\ 2"},
         {"PICS.ZIP", "  LOGO", "  SHOT.GIF", "NOTES.TXT", "OTHER.DAT", "DOOM.EXE"}},
    };
    for (const CriterionCase& c : cases) {
        runWithAnswers(findByName, c.answers);
        checkCase(c);
    }
}

TEST_F(FindTest, KeywordPatterns) {
    const CriterionCase cases[] = {
        {"GAME*\r", {"BACKUP 2"}, {"\\GAMES\\ 1"}, {"GAME.EXE"}},
        // The stored keyword is padded to 10, so one "?" does not reach its end.
        {"GAME?\r", {}, {}, {}},
        {"GAME?*\r", {"BACKUP 2"}, {"\\GAMES\\ 1"}, {"GAME.EXE"}},
        {"GAMES\r", {}, {"\\GAMES\\ 1"}, {"GAME.EXE"}},
        {"spare\r", {"BACKUP 2"}, {}, {}},
        {"*STUFF*\r", {"BACKUP 2"}, {}, {}},
    };
    for (const CriterionCase& c : cases) {
        runWithAnswers(findByKeyword, c.answers);
        checkCase(c);
    }
}

TEST_F(FindTest, DescriptionPatterns) {
    const CriterionCase cases[] = {
        {"*LETTERS\r", {"WORK.1 3"}, {}, {"NOTES.TXT"}},
        {"old letters\r", {"WORK.1 3"}, {}, {"NOTES.TXT"}},
        // Always the wildcard matcher: without "*" the whole description must be the word.
        {"LETTERS\r", {}, {}, {}},
        {"*D L*\r", {"WORK.1 3"}, {}, {"NOTES.TXT"}},
    };
    for (const CriterionCase& c : cases) {
        runWithAnswers(findByDescription, c.answers);
        checkCase(c);
    }
}

TEST_F(FindTest, DescriptionsAreJoinedUpperCasedTrimmedAndCutAt255) {
    std::string line(40, 'a');
    // 260 characters: the last five are dropped.
    readme->description =
        descriptionChain({line, line, line, line, line, line, "0123456789ABCDEfghij"});
    readmeTxt->description = descriptionChain({line, "ending  "});
    const CriterionCase cases[] = {
        {"*AAAAAENDING\r", {}, {}, {"README.TXT"}},
        {"*0123456789ABCDE\r", {}, {}, {"README"}},
        {"*F*\r", {}, {}, {}},
    };
    for (const CriterionCase& c : cases) {
        runWithAnswers(findByDescription, c.answers);
        checkCase(c);
    }
}

TEST_F(FindTest, SizeBounds) {
    const CriterionCase cases[] = {
        // Every empty file, every volume with no used or no free space.
        {"0\r0\r", {"BACKUP 1"}, {}, {"README", "GAME.EXE", "PICS.ZIP", "  LOGO", "OTHER.DAT"}},
        // Both bounds included, for volumes (used 100, free 200) and files.
        {"100\r200\r", {"BACKUP 2"}, {}, {"README.TXT"}},
        {"120\r120\r", {}, {}, {"README.TXT"}},
        {"201\r299\r", {}, {}, {}},
        {"300\r900\r", {}, {}, {"PICS.ZIP", "DOOM.EXE"}},
        {"10\r10\r", {}, {}, {"PICS.ZIP", "  README.TXT"}},
    };
    for (const CriterionCase& c : cases) {
        runWithAnswers(findBySize, c.answers);
        checkCase(c);
    }
}

TEST_F(FindTest, SizeBoundsBeyondThirtyTwoBitsAreHeldAtTheLimit) {
    pics->size = 2147483647;
    // Ten digits fill the field and end it.
    runWithAnswers(findBySize, "21474836479999999999");
    EXPECT_EQ(files(), (Texts{"PICS.ZIP"}));
    // A text the field refuses keeps the bound it had.
    runWithAnswers(findBySize, "12x\r0\r");
    EXPECT_EQ(volumes(), (Texts{"BACKUP 1"}));
}

TEST_F(FindTest, SizeBoundsCompareFullSizesPast2GB) {
    setFileSize(*pics, 5LL << 30);
    setFileSize(*shot, 7LL << 30);
    setVolumeSpace(*work, 70, 4500000000);
    // 4 GB to 6 GB: ten digits fill each field and end it.
    runWithAnswers(findBySize, "40000000006000000000");
    EXPECT_EQ(files(), (Texts{"PICS.ZIP"}));
    EXPECT_EQ(volumes(), (Texts{"WORK.1 3"}));
    runWithAnswers(findBySize, "21474836489999999999");
    EXPECT_EQ(files(), (Texts{"PICS.ZIP", "  SHOT.GIF"}));
}

TEST_F(FindTest, DateBounds) {
    const CriterionCase cases[] = {
        // Both bounds included: the earliest 12/31/90 23:59:58, the latest 01/01/91 00:00:02.
        {"123190235958010191000002", {}, {}, {"GAME.EXE", "NOTES.TXT", "DOOM.EXE"}},
        {"010191000000010191000000", {}, {}, {"DOOM.EXE"}},
        {"010195000000010195000000", {}, {}, {}},
        // Volumes by the date they were last updated.
        {"010295000000010295000000", {"BACKUP 2"}, {}, {}},
        {"050789140310050789140310", {"BACKUP 1", "WORK.1 3"}, {}, {}},
    };
    for (const CriterionCase& c : cases) {
        runWithAnswers(findByDate, c.answers);
        checkCase(c);
    }
}

TEST_F(FindTest, DatesFrom2044OnComeAfterEarlierOnes) {
    doom->dateTime = packDateTime({2050, 6, 1, 12, 0, 0});
    runWithAnswers(findByDate, "010140000000123160235958");
    EXPECT_EQ(files(), (Texts{"DOOM.EXE"}));
    runWithAnswers(findByDate, "\r\r\r\r\r\r\r\r\r\r\r\r"); // the built-in bounds end in 2041
    Texts found = files();
    EXPECT_EQ(std::count(found.begin(), found.end(), "DOOM.EXE"), 0);
    EXPECT_EQ(found.size(), allFiles.size() - 1);
}

TEST_F(FindTest, BoundsAreKeptWithinTheLoop) {
    // The second search takes both bounds as they stand with [ENTER].
    term().type("5\r10\r");
    term().key(KeyEsc);
    term().type("\r\r");
    runWithAnswers(findBySize, "");
    EXPECT_EQ(files(), (Texts{"PICS.ZIP", "  README.TXT", "NOTES.TXT"}));

    term().type("010191000000010191000002");
    term().key(KeyEsc);
    term().type("\r\r\r\r\r\r\r\r\r\r\r\r");
    runWithAnswers(findByDate, "");
    EXPECT_EQ(files(), (Texts{"NOTES.TXT", "DOOM.EXE"}));

    // Entered again, the built-in bounds.
    runWithAnswers(findBySize, "\r\r");
    EXPECT_EQ(files(), allFiles);
}

TEST_F(FindTest, EmptyKeywordFieldListsEntriesWithoutKeywordsAndComesBack) {
    std::string atLastKey;
    term().beforeKey = [&](int) { atLastKey = windowRow(shell.middleRow); };
    runWithAnswers(findByKeyword, " \r");
    EXPECT_NE(atLastKey.find("Keyword to find - [ESC] to quit)"), std::string::npos);
    Texts withoutKeywords = {"README", "README.TXT", "PICS.ZIP",  "  README.TXT",
                             "  LOGO", "  SHOT.GIF", "NOTES.TXT", "A.TXT",
                             "B.TXT",  "OTHER.DAT",  "DOOM.EXE",  "A.TXT"};
    checkCase({"",
               {"BACKUP 1", "WORK.1 3"},
               {"\\ 1", "\\DOCS\\GAMES\\ 1", "\\PROJECTS\\ALPHA\\VERSION1\\ 1",
                "\\PROJECTS\\ALPHA\\VERSION2\\ 1", "\\ 2", "\\GAMES\\ 2",
                "\\PROJECTS\\ALPHA\\VERSION1\\ 2", "\\ 3"},
               withoutKeywords});
}

TEST_F(FindTest, EmptyDescriptionFieldListsEntriesWithoutDescriptionsAndComesBack) {
    std::string atLastKey;
    term().beforeKey = [&](int) { atLastKey = windowRow(shell.middleRow); };
    runWithAnswers(findByDescription, " \r");
    EXPECT_NE(atLastKey.find("Description to find - [ESC] to quit)"), std::string::npos);
    Texts files = allFiles;
    files.erase(std::find(files.begin(), files.end(), "NOTES.TXT"));
    checkCase({"",
               {"BACKUP 1", "BACKUP 2"},
               {"\\ 1", "\\GAMES\\ 1", "\\DOCS\\GAMES\\ 1", "\\PROJECTS\\ALPHA\\VERSION1\\ 1",
                "\\PROJECTS\\ALPHA\\VERSION2\\ 1", "\\ 2", "\\GAMES\\ 2",
                "\\PROJECTS\\ALPHA\\VERSION1\\ 2", "\\ 3"},
               files});
}

TEST_F(FindTest, ThePatternIsKeptWithinTheLoopAndResetFromTheMenu) {
    std::vector<std::string> fields;
    term().beforeKey = [&](int) { fields.push_back(windowRow(shell.middleRow + 2)); };
    term().type("README\r");
    term().key(KeyEsc); // the display
    term().key(KeyEsc); // the prompt, showing README again
    findByName();
    term().key(KeyEsc); // entered again: "*"
    findByName();
    ASSERT_EQ(fields.size(), 10u);
    EXPECT_EQ(fields[8].substr(6, 7), "README ");
    EXPECT_EQ(fields[9].substr(6, 2), "* ");
}

TEST_F(FindTest, StartSearchEmptiesTheTablesAndNamesTheCriterion) {
    catalog.fileTable.append(readme);
    catalog.subdirTable.append(root1);
    volumeResults.append(1);
    subdirResults.append({1, 1});
    findPattern = "A*B";
    patternLength = 1;
    startSearch("that have the name A*B");
    EXPECT_NE(windowRow(shell.middleRow).find("Searching for things that have the name A*B"),
              std::string::npos);
    EXPECT_EQ(patternLength, 3);
    EXPECT_TRUE(catalog.fileTable.empty());
    EXPECT_TRUE(catalog.subdirTable.empty());
    EXPECT_TRUE(volumeResults.empty());
    EXPECT_TRUE(subdirResults.empty());
}

} // namespace

} // namespace velkor
