// The Options menu: its yes/no settings, the file names, and making the changes permanent.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/keys.h"
#include "options/file_name_options.h"
#include "options/options_menu.h"
#include "options/options_test.h"
#include "shell/first_run_setup.h"
#include "shell/option_file.h"
#include "shell/options.h"

namespace velkor {

namespace {

// Binary mode keeps the line ends as they are in the file, so comparisons are exact to the byte. A
// file that is missing gives an empty string, not an error.
std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The menu reaches the screen setup and the writer only through these hooks. With the real
// functions here, Y at the last question writes a file and V changes the screen.
const OptionsHooks shellHooks{.screenSetup = askScreenSetup, .writeOptionFile = writeOptionFile};

constexpr char permanent[] = "Should these changes be made permanent? ";

} // namespace

// SetUp makes a fresh folder the current one and sets the option file name to the relative
// VELK.OPT, so a written file lands in that folder and nowhere else.
class OptionsMenuTest : public OptionsTest {};

TEST_F(OptionsMenuTest, LeavingAtOnceStillAsksAndNLeavesTheFileAsItWas) {
    // A file the program would not write itself: LF line ends and an odd number line.
    std::string original = "MY.CAT\nX.DSC\nVIEW\nV\nS\nF\n 9\n3\n25\n";
    { std::ofstream(folder / "VELK.OPT", std::ios::binary) << original; }
    // Esc leaves the menu and N answers the question about permanent changes, which comes even
    // though nothing was changed.
    script({KeyEsc, 'N'});
    runOptions(shellHooks);
    // An empty queue shows that the menu read the whole script, so it asked at least as many
    // questions as the script answers.
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(everShown(permanent));
    EXPECT_EQ(fileText(folder / "VELK.OPT"), original);
}

TEST_F(OptionsMenuTest, YWritesAFileThatReadsBackToTheSameOptions) {
    // Hidden files/dirs: Y, Y; Omit Display: N; then Esc and Y.
    script({'H', 'Y', 'Y', 'O', 'N', KeyEsc, 'Y'});
    runOptions(shellHooks);
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(options.includeHiddenFiles);
    EXPECT_TRUE(options.includeHiddenSubdirs);
    // The question behind O asks whether to view the files, so N is the answer that turns the
    // display off.
    EXPECT_FALSE(options.showFilesWhileReading);
    // Taken before setDefaultOptions(), which overwrites the options this text has to describe.
    std::string inMemory = formatOptionFile();
    std::string written = fileText(folder / "VELK.OPT");
    EXPECT_EQ(written, inMemory);
    // Going back to the defaults first means the values compared below can only come from the
    // parsed text.
    setDefaultOptions();
    ASSERT_TRUE(parseOptionFile(written));
    EXPECT_EQ(formatOptionFile(), inMemory);
    // Comparing the two texts cannot reveal a setting that formatOptionFile() leaves out, so one
    // changed setting is also checked by itself.
    EXPECT_TRUE(options.includeHiddenSubdirs);
}

TEST_F(OptionsMenuTest, QuestionsOfTheYesNoSettings) {
    // H asks two questions. Opposite answers show that each one sets its own field, which two
    // equal answers could not.
    script({'H', 'N', 'Y', 'O', 'Y', KeyEsc, 'N'});
    // Starts at false so that the Y after O has something to change.
    options.showFilesWhileReading = false;
    runOptions(shellHooks);
    EXPECT_FALSE(options.includeHiddenFiles);
    EXPECT_TRUE(options.includeHiddenSubdirs);
    EXPECT_TRUE(options.showFilesWhileReading);
    EXPECT_TRUE(everShown("Do you want to include Hidden and System files in the catalog? "));
    EXPECT_TRUE(everShown("Do you want to include Hidden Subdirectories in the catalog? "));
    EXPECT_TRUE(
        everShown("Do you want to view the files found in each subdirectory as they are read? "));
    // The folder was empty at the start, so a file here could only come from the menu writing in
    // spite of the N.
    EXPECT_FALSE(std::filesystem::exists(folder / "VELK.OPT"));
}

TEST_F(OptionsMenuTest, ArchiveFollowUpsOnlyWhenSomeKindIsListed) {
    // The seven letters answer the archive questions in the order they are asked: ZIP, ARC, PAK,
    // ZOO, LZH, LBR, others. One Y at any place is enough for the two follow-up questions, as
    // NNNNNYN shows with LBR alone.
    struct Case {
        const char* answers;
        bool followUps;
    } cases[] = {{"NNNNNNN", false},
                 {"NNNNNYN", true},
                 {"YNNNNNN", true},
                 {"NNNNNNY", true},
                 {"YYYYYYY", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        // everShown() searches the screens collected so far, so those of an earlier case would
        // make the check for the follow-up question pass wrongly.
        screens.clear();
        // Both start as the opposite of the follow-up answers N and Y. After NNNNNNN they must
        // still be true and false; after YNNNNNN, N, Y they must be false and true.
        options.alwaysUpdateArchiveContents = true;
        options.readArchiveDescriptions = false;
        script({'L', c.answers});
        if (c.followUps)
            script({'N', 'Y'});
        script({KeyEsc, 'N'});
        runOptions(shellHooks);
        EXPECT_TRUE(term().keys.empty());
        // In the same order as the letters of the answers, so index i fits both.
        const bool* listed[] = {&options.listZipContents,         &options.listArcContents,
                                &options.listPakContents,         &options.listZooContents,
                                &options.listLzhContents,         &options.listLbrContents,
                                &options.listOtherArchiveContents};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(*listed[i], c.answers[i] == 'Y') << i;
        EXPECT_EQ(options.alwaysUpdateArchiveContents, !c.followUps);
        EXPECT_EQ(options.readArchiveDescriptions, c.followUps);
        EXPECT_EQ(everShown("Do you want to update the contents whenever a file is updated? "),
                  c.followUps);
        // Keys left over by a failed case would otherwise be read as the first answers of the next
        // one.
        term().keys.clear();
    }
    // The screens still held are those of the last case, YYYYYYY, in which each kind was asked
    // about.
    const char* kinds[] = {"ZIP", "ARC", "PAK", "ZOO", "LZH", "LBR"};
    for (const char* kind : kinds)
        EXPECT_TRUE(everShown("Do you want to list the contents of ." + std::string(kind) +
                              " files in the catalog? "));
    EXPECT_TRUE(
        everShown("Do you want to list contents of other archives (tar, 7z, RAR, CAB, ISO)? "));
    EXPECT_TRUE(everShown("Do you want to read descriptions from inside these files? "));
}

// A dot anywhere in the name counts, even in a folder: D:\DIR.X\FILE gets no extension. An empty
// name becomes the extension alone.
TEST_F(OptionsMenuTest, DefaultExtensionOnlyWithoutADot) {
    struct Case {
        const char* name;
        const char* extension;
        const char* result;
    } cases[] = {{"A:\\DISKS", ".CAT", "A:\\DISKS.CAT"},
                 {"B:\\X.Y", ".CAT", "B:\\X.Y"},
                 {"", ".CAT", ".CAT"},
                 {"D:\\DIR.X\\FILE", ".DSC", "D:\\DIR.X\\FILE"},
                 {"VELK", ".DSC", "VELK.DSC"}};
    for (const Case& c : cases)
        EXPECT_EQ(withDefaultExtension(c.name, c.extension), c.result) << c.name;
}

TEST_F(OptionsMenuTest, FileNamesAreUpperCasedAndGetTheirExtensions) {
    tp->environment.vars["COMSPEC"] = "C:\\DOS\\COMMAND.COM";
    // The catalog name has no dot and gets .CAT, the description name has one and stays, and the
    // blank viewer name is replaced by the value of COMSPEC.
    script({'F', "a:\\disks", KeyEnter, 'Y', "b:\\x.y", KeyEnter, " ", KeyEnter, KeyEsc, 'N'});
    runOptions(shellHooks);
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(options.catalogFileName.str(), "A:\\DISKS.CAT");
    EXPECT_TRUE(options.loadCatalogAtStartup);
    EXPECT_EQ(options.descriptionFileName.str(), "B:\\X.Y");
    EXPECT_EQ(options.viewerProgram.str(), "C:\\DOS\\COMMAND.COM");
    EXPECT_TRUE(everShown("Drive, path and complete filename for the catalog file?"));
    EXPECT_TRUE(everShown("The usual name is VELK and the default extension is .CAT"));
    EXPECT_TRUE(everShown("Do you want to read this file at startup each time? "));
    EXPECT_TRUE(everShown("The usual name is VELK and the default extension is .DSC"));
    EXPECT_TRUE(everShown("If you leave this blank or specify COMMAND.COM, TYPE will be used."));
    // The print file name of the run is not derived again.
    EXPECT_EQ(shell.printFileName.str(), "");
}

TEST_F(OptionsMenuTest, EmptyViewerWithoutComspecIsCommandCom) {
    options.viewerProgram = "VIEW.EXE";
    // Enter alone keeps the name already there, so only the blank typed for the viewer changes
    // anything.
    script({'F', KeyEnter, 'N', KeyEnter, " ", KeyEnter, KeyEsc, 'N'});
    runOptions(shellHooks);
    EXPECT_EQ(options.catalogFileName.str(), "VELK.CAT");
    EXPECT_EQ(options.descriptionFileName.str(), "VELK10.DSC");
    EXPECT_EQ(options.viewerProgram.str(), "COMMAND.COM");
}

// Esc drops the text typed at that question, while names accepted with Enter stay. In the second
// case NEW.CAT is kept and "other" is lost.
TEST_F(OptionsMenuTest, EscInAFileNameEndsTheDialogueKeepingEarlierSteps) {
    struct Case {
        std::vector<ScriptKey> keys;
        const char* catalog;
        const char* description;
    } cases[] = {
        {{"new", KeyEsc}, "VELK.CAT", "VELK10.DSC"},
        {{"new", KeyEnter, 'N', "other", KeyEsc}, "NEW.CAT", "VELK10.DSC"},
    };
    for (const Case& c : cases) {
        setDefaultOptions();
        // The viewer is asked for after both names, so this value must survive in both cases.
        options.viewerProgram = "VIEW.EXE";
        script({'F'});
        script(c.keys);
        // The Esc inside the case ends only the file name dialogue; this one leaves the menu.
        script({KeyEsc, 'N'});
        runOptions(shellHooks);
        EXPECT_TRUE(term().keys.empty());
        EXPECT_EQ(options.catalogFileName.str(), c.catalog);
        EXPECT_EQ(options.descriptionFileName.str(), c.description);
        EXPECT_EQ(options.viewerProgram.str(), "VIEW.EXE");
        term().keys.clear();
    }
}

TEST_F(OptionsMenuTest, ScreenSetupRedrawsTheMenuOnTheNewScreen) {
    // V: direct writes N, colour Y, 43 lines; back in the menu on 43 rows; Esc, N.
    script({'V', 'N', 'Y', "43", KeyEnter, KeyEsc, 'N'});
    int menuRowsSeen = 0;
    // This replaces the fixture's hook, so no screens are collected in this test. Counted from 0
    // the keys are V, N, Y, 4, 3, Enter, Esc, N, which makes key 6 the Esc read by the redrawn
    // menu.
    term().beforeKey = [&](int n) {
        if (n == 6)
            menuRowsSeen = screen.rows;
    };
    runOptions(shellHooks);
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(options.screenLines, 43);
    EXPECT_EQ(options.textMode, 3 + 256);
    EXPECT_EQ(menuRowsSeen, 43);
    // Code 205 is the double horizontal line, so ten of them in row 43 show that the frame reaches
    // the new last row.
    EXPECT_NE(screenRowText(43).find(std::string(10, '\xCD')), std::string::npos);
}

} // namespace velkor
