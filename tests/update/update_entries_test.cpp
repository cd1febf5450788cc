// Update entries over real temporary trees: questions, labels, the walk and the outcomes.
#include <algorithm>
#include <fstream>

#include "base/keys.h"
#include "base/text.h"
#include "support/catalog_builder.h"
#include "support/test_platform.h"
#include "update/update_test_support.h"

namespace velkor {

namespace {

std::vector<std::string> includeQuestions(const std::vector<std::string>& asked) {
    std::vector<std::string> out;
    const std::string prefix = "Do you want to include sub-directory ";
    for (const std::string& q : asked)
        if (q.rfind(prefix, 0) == 0)
            out.push_back(q.substr(prefix.size(), q.size() - prefix.size() - 3)); // "? " + block
    return out;
}

} // namespace

TEST_F(UpdateTest, FirstUpdateReadsTheWholeTreeDepthFirst) {
    tree.file("a.txt", 10);
    tree.file(".dotfile", 1);
    tree.file("sub1/x.txt", 2);
    tree.file("sub2/y.txt", 3);
    tree.file("sub2/deep/z.txt", 4);
    std::string notice;
    // Has to be set before run(), as the notice is on the screen only while the update is going
    // on.
    keepNoticeRow("Hidden", notice);
    run();
    VolumeRec* v = volume("WORK");
    ASSERT_TRUE(v);
    EXPECT_EQ(catalog.volumeTable.count(), 1);
    EXPECT_EQ(paths(v), (std::vector<std::string>{"\\", "\\SUB1\\", "\\SUB2\\", "\\SUB2\\DEEP\\"}));
    EXPECT_EQ(files(subdir(v, "\\")), (std::vector<std::string>{"A.TXT 10"}));
    EXPECT_EQ(files(subdir(v, "\\SUB2\\DEEP\\")), (std::vector<std::string>{"Z.TXT 4"}));
    EXPECT_EQ(v->freeBytes, 1000000);
    EXPECT_EQ(v->usedBytes, 4000000);
    EXPECT_TRUE(allUnchanged());
    // The text is 68 characters long and the 12 blanks fill the row up to 80, so nothing else may
    // stand on it.
    EXPECT_EQ(notice, "          1 files are Hidden and will not be cataloged -see options-" +
                          std::string(12, ' '));

    auto includes = includeQuestions(asked);
    ASSERT_EQ(includes.size(), 3u);
    EXPECT_EQ(std::count(includes.begin(), includes.end(), "\\"), 0) << "the root is not asked";
    // Searched for instead of indexed, since the order of SUB1 and SUB2 is not what is tested.
    auto sub2 = std::find(includes.begin(), includes.end(), "\\SUB2\\");
    ASSERT_NE(sub2, includes.end());
    ASSERT_NE(sub2 + 1, includes.end());
    EXPECT_EQ(*(sub2 + 1), "\\SUB2\\DEEP\\") << "a directory's children come before its siblings";
    EXPECT_EQ(asked.front(), "Which drive (A-D, [ESC] to quit)? \xDB");
}

// The first directory is asked about, then the N ends the questions. The other two are taken
// unasked, which with the root makes four paths.
TEST_F(UpdateTest, NoMoreQuestionsOnceToldAllTheRestAreWanted) {
    tree.file("one/a.txt");
    tree.file("two/b.txt");
    tree.file("two/three/c.txt");
    on("Will there be any more", {"N"});
    run();
    EXPECT_EQ(includeQuestions(asked).size(), 1u);
    EXPECT_EQ(paths(volume("WORK")).size(), 4u);
}

TEST_F(UpdateTest, AnExcludedDirectoryAndEverythingBelowItAreRemoved) {
    tree.file("keep/a.txt");
    tree.file("drop/b.txt");
    tree.file("drop/below/c.txt");
    run();
    ASSERT_EQ(paths(volume("WORK")).size(), 4u);
    // Rules and recorded questions both carry over from one run to the next. They are cleared so
    // that the checks below see the second update only.
    rules.clear();
    asked.clear();
    // With the option off the walk shows no files, so whatever the hook records comes from the
    // pass that removes directories at the end.
    ASSERT_FALSE(options.showFilesWhileReading);
    std::map<std::string, int> colours;
    onEachKey = [&] {
        for (const char* name : {"A.TXT", "B.TXT", "C.TXT"})
            if (showing("[ESC]exit") && showing(name))
                colours[name] = attributeOf(name);
    };
    on("include sub-directory \\DROP\\", {"N"});
    run();
    // The whole map is compared: A.TXT missing from it proves that the directory that stays was
    // not shown.
    EXPECT_EQ(colours, (std::map<std::string, int>{{"B.TXT", color(DeletedFile)},
                                                   {"C.TXT", color(DeletedFile)}}))
        << "what the end pass removes is shown, whatever the option says";
    EXPECT_EQ(paths(volume("WORK")), (std::vector<std::string>{"\\", "\\KEEP\\"}));
    auto includes = includeQuestions(asked);
    // Refusing DROP settles everything below it, so BELOW is deleted without a question of its
    // own.
    EXPECT_EQ(std::count(includes.begin(), includes.end(), "\\DROP\\BELOW\\"), 0);
    EXPECT_TRUE(allUnchanged());
}

TEST_F(UpdateTest, ASecondUpdateShowsAddedModifiedAndDeletedAndRemovesAVanishedDirectory) {
    tree.file("aaa.txt", 1);
    tree.file("b.txt", 2);
    tree.file("c.txt", 3);
    tree.file("gone/x1.txt", 4);
    tree.file("gone/x2.txt", 5);
    run();
    VolumeRec* v = volume("WORK");
    ASSERT_TRUE(v);
    // Files are kept sorted by name, so the second one after AAA.TXT is B.TXT.
    FileRec* b = subdir(v, "\\")->firstFile->next;
    b->description = newDescLine();
    b->description->text = "kept through the update";

    tree.file("b.txt", 20);
    tree.remove("c.txt");
    tree.file("d.txt", 4);
    tree.remove("gone");
    options.showFilesWhileReading = true;
    std::map<std::string, int> colours;
    // Runs at each key the program waits for. The colour is read only while the browser's key line
    // and the name are both on the screen, and the last colour seen counts.
    onEachKey = [&] {
        if (!showing("[ESC]exit"))
            return;
        for (const char* name : {"B.TXT", "C.TXT", "D.TXT", "X2.TXT"})
            if (showing(name))
                colours[name] = attributeOf(name);
    };
    rules.clear();
    run();
    EXPECT_EQ(colours["B.TXT"], color(ModifiedFile));
    EXPECT_EQ(colours["C.TXT"], color(DeletedFile));
    EXPECT_EQ(colours["D.TXT"], color(AddedFile));
    EXPECT_EQ(colours["X2.TXT"], color(DeletedFile)) << "a vanished directory is shown";
    // v and b are still the pointers from before the second update: updating changes the volume's
    // records in place, and a modified file keeps its record along with the description.
    EXPECT_EQ(paths(v), (std::vector<std::string>{"\\"}));
    EXPECT_EQ(files(subdir(v, "\\")),
              (std::vector<std::string>{"AAA.TXT 1", "B.TXT 20", "D.TXT 4"}));
    EXPECT_EQ(b->description->text.view(), "kept through the update");
    EXPECT_TRUE(allUnchanged());
}

// The update shows each directory through the display it is given, and keeps its new records
// in a table of its own: the browser's list stays as the browser left it.
TEST_F(UpdateTest, DirectoriesGoToTheDisplayGivenAndTheBrowsersListIsLeftAlone) {
    tree.file("a.txt", 1);
    tree.file("sub/x.txt", 2);
    tree.file("gone/y.txt", 3);
    run();
    VolumeRec* v = volume("WORK");
    ASSERT_TRUE(v);
    FileRec* a = subdir(v, "\\")->firstFile;
    // Puts one known record in the browser's list as a marker; any use of the list by the update
    // would change its count or its entry.
    catalog.fileTable.clear();
    catalog.fileTable.append(a);

    tree.remove("gone");
    tree.file("sub/new.txt", 4);
    options.showFilesWhileReading = true;
    std::vector<std::string> shown;
    auto record = [&] {
        std::string line = fullPath(*catalog.currentSubdir);
        for (const FileRec* f = catalog.currentSubdir->firstFile; f; f = f->next) {
            line += ' ';
            line += trimmedRight(f->name.view());
            line += ':';
            line += std::to_string(f->state);
        }
        shown.push_back(line);
    };
    rules.clear();
    // C answers the drive question and Esc leaves it when it comes back.
    run({"C", "\x1b"}, record);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.back(), "\\GONE\\ Y.TXT:3") << "the end pass comes last";
    // The walk may show its directories in any order, so all but the last line are sorted. The
    // last one stays put because its place is part of the test.
    std::sort(shown.begin(), shown.end() - 1);
    EXPECT_EQ(shown[0], "\\ A.TXT:0");
    EXPECT_EQ(shown[1], "\\SUB\\ NEW.TXT:2 X.TXT:0");
    ASSERT_EQ(catalog.fileTable.count(), 1);
    // The table counts from 1, so this is its only entry.
    EXPECT_EQ(catalog.fileTable[1], a);
    EXPECT_EQ(paths(v), (std::vector<std::string>{"\\", "\\SUB\\"}));
}

TEST_F(UpdateTest, TheFilesOfANewVolumeAreShownAdded) {
    tree.file("aaa.txt");
    tree.file("new.txt");
    options.showFilesWhileReading = true;
    // Starts at a value that is no colour, so the test also fails if NEW.TXT is never shown.
    int colour = -1;
    onEachKey = [&] {
        if (showing("[ESC]exit") && showing("NEW.TXT"))
            colour = attributeOf("NEW.TXT");
    };
    run();
    EXPECT_EQ(colour, color(AddedFile));
}

TEST_F(UpdateTest, ReplaceStartsTheVolumeAfresh) {
    tree.file("a.txt");
    run();
    FileRec* a = volume("WORK")->firstSubdir->firstFile;
    a->description = newDescLine();
    a->description->text = "lost on replace";
    rules.clear();
    // The x is no answer to this question, so the R after it decides.
    on("[U]pdate, [R]eplace", {"x", "R"});
    run();
    ASSERT_EQ(catalog.volumeTable.count(), 1);
    FileRec* again = volume("WORK")->firstSubdir->firstFile;
    ASSERT_TRUE(again);
    // A file of the same name is there again, but as a fresh record without the description.
    EXPECT_EQ(again->description, nullptr);
}

TEST_F(UpdateTest, EscapeAtUpdateOrReplaceChangesNothingButSortsTheVolumes) {
    tree.file("a.txt");
    createVolume("WORK");
    // Gives WORK its root directory before ZED is created; the last check reads through
    // firstSubdir and needs it.
    setSubdirPath("\\");
    createVolume("ZED");
    on("[U]pdate, [R]eplace", {"\x1b"});
    run();
    ASSERT_EQ(catalog.volumeTable.count(), 2);
    EXPECT_EQ(catalog.volumeTable[1]->name.view(), "WORK       ");
    EXPECT_EQ(catalog.volumeTable[2]->name.view(), "ZED        ");
    // The root is still empty although a.txt is on the disk, so the drive was not read.
    EXPECT_EQ(catalog.volumeTable[1]->firstSubdir->firstFile, nullptr);
}

TEST_F(UpdateTest, ALabelThatIsNotFoundIsTyped) {
    tree.file("a.txt");
    tp->drives.labels.clear();
    bool notFoundShown = false;
    // Gathered with |= so that one sighting is kept while later keys bring up other screens.
    onEachKey = [&] { notFoundShown |= showing("Volume label was not found"); };
    on("Volume label = ", {"mydisk\r"});
    run();
    EXPECT_TRUE(notFoundShown);
    ASSERT_TRUE(volume("MYDISK"));
    // Names are stored padded with blanks to 12 characters, and labels to 11, so the blanks belong
    // to the comparison.
    EXPECT_EQ(volume("MYDISK")->firstSubdir->firstFile->name.view(), "A.TXT       ");
}

TEST_F(UpdateTest, ABlankLabelEndsTheUpdateWithoutAVolume) {
    tp->drives.labels.clear();
    on("Volume label = ", {"\r"});
    run({"C"});
    EXPECT_EQ(catalog.volumeTable.count(), 0);
}

TEST_F(UpdateTest, AFoundLabelCanBeChanged) {
    // The label is listed with the dot of an 8.3 name, and the question must show it without.
    tp->drives.labels['C'] = "BACKUPDI.SK";
    // The label shown for the question is the one edited.
    on("Volume label = BACKUPDISK ", {"Y", "OTHER\r"});
    run();
    EXPECT_TRUE(volume("OTHER"));
    EXPECT_EQ(catalog.volumeTable.count(), 1);
}

TEST_F(UpdateTest, ADriveThatIsNotReadyIsAskedAgainOrGivenUp) {
    tree.file("a.txt");
    tp->drives.labelCodes['C'] = DriveNotReady;
    bool warned = false;
    onEachKey = [&] {
        // The flag makes the hook act once only. The error code is cleared before Enter is typed,
        // so that the next try finds the drive ready.
        if (showing("Drive not ready") && !warned) {
            warned = true;
            tp->drives.labelCodes.clear(); // the disk went in
            term().type("\r");
        }
    };
    run();
    EXPECT_TRUE(warned);
    EXPECT_TRUE(volume("WORK"));

    // Starts again with an empty catalogue. This time nothing clears the error code, so the drive
    // stays not ready and no volume may be created.
    resetProgram();
    tp->drives.labelCodes['C'] = DriveNotReady;
    onEachKey = nullptr;
    rules.clear();
    run({"C"});
    EXPECT_EQ(catalog.volumeTable.count(), 0);
}

TEST_F(UpdateTest, ADirectoryThatCannotBeReadKeepsWhatTheCatalogueHolds) {
    tree.file("locked/a.txt", 1);
    tree.file("locked/inner/b.txt", 2);
    tree.file("open/c.txt", 3);
    run();
    // The codes are looked up by drive letter and full DOS path, in upper case and with the
    // closing backslash.
    tp->drives.listingCodes["C:\\LOCKED\\"] = DriveAccessDenied;
    // A change in another directory shows that the walk went on past the one it could not read.
    tree.remove("open/c.txt");
    bool reported = false;
    onEachKey = [&] {
        reported |= showing("Access denied: \\LOCKED\\ was not read; its entries are kept");
    };
    rules.clear();
    run();
    EXPECT_TRUE(reported);
    VolumeRec* v = volume("WORK");
    EXPECT_EQ(files(subdir(v, "\\LOCKED\\")), (std::vector<std::string>{"A.TXT 1"}));
    // INNER was never reached because its parent could not be listed. It must not be taken for a
    // vanished directory.
    EXPECT_EQ(files(subdir(v, "\\LOCKED\\INNER\\")), (std::vector<std::string>{"B.TXT 2"}));
    // OPEN was read and found empty, so here the missing file is really deleted.
    EXPECT_TRUE(files(subdir(v, "\\OPEN\\")).empty());
    EXPECT_TRUE(allUnchanged());
}

TEST_F(UpdateTest, AnErrorThatIsNeitherPermissionNorNotFoundIsFatal) {
    tree.file("bad/a.txt");
    tp->drives.listingCodes["C:\\BAD\\"] = DriveGeneralFailure;
    bool shown = false;
    onEachKey = [&] { shown |= showing("Can't interpret error return code"); };
    // The program offers to save before it ends. It then leaves by throwing ProgramEnded, which
    // run() lets through to the test.
    on("Would you like to save", {"N"});
    EXPECT_THROW(run(), ProgramEnded);
    EXPECT_TRUE(shown);
}

// A damaged directory of a disk image is a read error of that directory, not of the program.
TEST_F(UpdateTest, ADamagedDirectoryIsReportedAndKeepsWhatTheCatalogueHolds) {
    tree.file("bad/a.txt", 1);
    tree.file("good/b.txt", 2);
    run();
    // Unlike the general failure in the test above, a read fault concerns one directory only and
    // the update carries on.
    tp->drives.listingCodes["C:\\BAD\\"] = DriveReadFault;
    bool reported = false;
    onEachKey = [&] {
        reported |= showing("Read error: \\BAD\\ was not read; its entries are kept");
    };
    rules.clear();
    run();
    EXPECT_TRUE(reported);
    VolumeRec* v = volume("WORK");
    EXPECT_EQ(files(subdir(v, "\\BAD\\")), (std::vector<std::string>{"A.TXT 1"}));
    EXPECT_EQ(files(subdir(v, "\\GOOD\\")), (std::vector<std::string>{"B.TXT 2"}));
    EXPECT_TRUE(allUnchanged());
}

TEST_F(UpdateTest, ADirectoryThatVanishedDuringTheWalkIsLeftOut) {
    tree.file("gone/a.txt");
    tree.file("here/b.txt");
    // The code is set before the first update, so there are no stored entries to keep: the root
    // still lists GONE, but reading it says it is not there.
    tp->drives.listingCodes["C:\\GONE\\"] = DrivePathNotFound;
    run();
    EXPECT_EQ(paths(volume("WORK")), (std::vector<std::string>{"\\", "\\HERE\\"}));
}

TEST_F(UpdateTest, PathsLongerThan67CharactersAreCountedNotEntered) {
    std::string dir;
    // Each level adds 9 characters with its backslash. Seven levels make a path of 1 + 63 = 64,
    // the eighth would make 73 and is only counted. The root and seven directories give the 8
    // paths expected below.
    for (int level = 0; level < 8; ++level)
        dir += "level" + std::to_string(level) + "xx/";
    tree.file(dir + "deep.txt");
    std::string notice;
    keepNoticeRow("nested too deeply", notice);
    on("Will there be any more", {"N"});
    run();
    EXPECT_EQ(notice.substr(0, 74),
              "          1 Subdirectories are nested too deeply and will not be cataloged");
    std::vector<std::string> all = paths(volume("WORK"));
    EXPECT_EQ(all.size(), 8u);
    for (const std::string& p : all)
        EXPECT_LE(p.size(), 67u) << p;
}

TEST_F(UpdateTest, HiddenFilesFollowTheOptionsAndAWriteProtectedTreeIsCatalogued) {
    tree.file("plain.txt");
    tree.file("locked.txt");
    tree.file("locked dir/in.txt");
    // Write protection alone must not keep a file or directory out: the names without a leading
    // dot are all expected in the catalogue.
    chmod(tree.path("locked.txt").c_str(), 0444);
    chmod(tree.path("locked dir/in.txt").c_str(), 0444);
    chmod(tree.path("locked dir").c_str(), 0555);
    tree.file(".secret");
    tree.file(".hidden/in.txt");
    std::vector<std::string> notice;
    onEachKey = [&] {
        // Only the first notice is kept. Its two rows are read together, the count of files above
        // the count of directories.
        if (notice.empty() && showing("will not be cataloged"))
            notice = {windowRow(shell.middleRow + 5), windowRow(shell.middleRow + 6)};
    };
    run();
    // Made writable again before the first ASSERT can leave the test, because files cannot be
    // deleted from a directory without write permission.
    chmod(tree.path("locked dir").c_str(), 0755);
    ASSERT_EQ(notice.size(), 2u);
    EXPECT_EQ(notice[0].substr(0, 68),
              "          1 files are Hidden and will not be cataloged -see options-");
    EXPECT_EQ(notice[1].substr(0, 77), "          1 Subdirectories are Hidden and will not be "
                                       "cataloged -see options-");
    EXPECT_EQ(files(volume("WORK")->firstSubdir),
              (std::vector<std::string>{"LOCKED.TXT 0", "PLAIN.TXT 0"}));
    // LOCK24~1 is the short name of "locked dir", whose blank does not fit a DOS name.
    EXPECT_EQ(paths(volume("WORK")), (std::vector<std::string>{"\\", "\\LOCK24~1\\"}));

    // The same tree is read again with both options on, and the two dot names now appear under
    // short names of their own.
    options.includeHiddenFiles = true;
    options.includeHiddenSubdirs = true;
    rules.clear();
    run();
    EXPECT_EQ(files(volume("WORK")->firstSubdir),
              (std::vector<std::string>{"LOCKED.TXT 0", "PLAIN.TXT 0", "SECR82~1 0"}));
    EXPECT_EQ(paths(volume("WORK")),
              (std::vector<std::string>{"\\", "\\HIDD74~1\\", "\\LOCK24~1\\"}));
}

TEST_F(UpdateTest, TheDriveQuestionTakesOnlyLettersUpToTheLastDrive) {
    tree.file("a.txt");
    // The z lies beyond the last drive D, and 1 and Enter are no letters, so all three are passed
    // over. The lower-case c is then taken as drive C.
    run({"z1\rc", "\x1b"});
    EXPECT_EQ(catalog.volumeTable.count(), 1);
    EXPECT_TRUE(volume("WORK"));
}

TEST_F(UpdateTest, TheLabelFindsItsVolumeAmongOthers) {
    tree.file("a.txt");
    for (const char* name : {"AAA", "WORK", "ZED"})
        createVolume(name);
    // The update question comes only for a label that is already catalogued, so it tells whether
    // the lookup found the volume.
    bool updateAsked = false;
    onEachKey = [&] { updateAsked |= showing("[U]pdate, [R]eplace or [ESC]ape"); };
    run();
    EXPECT_TRUE(updateAsked);
    ASSERT_EQ(catalog.volumeTable.count(), 3);
    EXPECT_EQ(files(volume("WORK")->firstSubdir), (std::vector<std::string>{"A.TXT 0"}));

    // A label that sorts between two volumes is a new volume, put in its place.
    tp->drives.labels['C'] = "MIDDLE";
    updateAsked = false;
    rules.clear();
    run();
    // MIDDLE is not in the catalogue, so nothing is asked, and the new volume must land between
    // AAA and WORK and not at the end.
    EXPECT_FALSE(updateAsked);
    std::vector<std::string> names;
    for (const VolumeRec* v : catalog.volumeTable)
        names.push_back(std::string(v->name.view()));
    EXPECT_EQ(names, (std::vector<std::string>{"AAA        ", "MIDDLE     ", "WORK       ",
                                               "ZED        "}));
    EXPECT_EQ(files(volume("MIDDLE")->firstSubdir), (std::vector<std::string>{"A.TXT 0"}));
}

TEST_F(UpdateTest, SpaceAboveTheLimitIsHeldOnlyAfterUsedIsWorkedOut) {
    tree.file("a.txt");
    // Used space is total less free: 5000000000 - 3000000000 = 2000000000, which fits the 32-bit
    // field. Cutting free to 2147483647 first would make it 2852516353.
    tp->drives.freeBytes = 3000000000;
    tp->drives.totalBytes = 5000000000;
    tp->clock.time = LocalTime{2001, 9, 8, 7, 6, 4};
    run();
    VolumeRec* v = volume("WORK");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->freeBytes, 2147483647);
    EXPECT_EQ(v->usedBytes, 2000000000);
    // The field holds only the limit, while freeSpace() still gives the full amount.
    EXPECT_EQ(freeSpace(*v), 3000000000);
    EXPECT_EQ(usedSpace(*v), 2000000000);
    EXPECT_EQ(v->lastUpdated, packDateTime({2001, 9, 8, 7, 6, 4}));
}

TEST_F(UpdateTest, ADiskOfAnotherSerialUnderACataloguedLabelIsNamedAndOfferedAnotherLabel) {
    tree.file("a.txt");
    tp->drives.identities['C'] = "FAT 1111-2222";
    run();
    ASSERT_EQ(volume("WORK")->diskIdentity.str(), "FAT 1111-2222");

    // Another card of the label, catalogued under the label typed.
    tp->drives.identities['C'] = "FAT 3333-4444";
    // Holds the two rows of the message, joined by "|". Each is centred in 80 columns with the odd
    // blank on the right: 73 characters leave 3 and 4 blanks, 30 leave 24 and 26.
    std::string notice;
    onEachKey = [&] {
        if (showing("Do you want to catalog it as a new volume under another label?"))
            notice = windowRow(shell.middleRow - 3) + "|" + windowRow(shell.middleRow - 2);
    };
    rules.clear();
    // One answer serves two prompts: Y accepts the offer, and CARD2 with Enter goes into the label
    // field that follows.
    on("catalog it as a new volume", {"YCARD2\r"});
    run();
    // Cut at a blank into lines of the window, each centred.
    EXPECT_EQ(notice, std::string(3, ' ') +
                          "This is not the disk catalogued as WORK: its serial is FAT 3333-4444, "
                          "the" +
                          std::string(4, ' ') + "|" + std::string(24, ' ') +
                          "catalogued one's FAT 1111-2222" + std::string(26, ' '));
    EXPECT_EQ(std::count(asked.begin(), asked.end(),
                         "Do you want to [U]pdate, [R]eplace or [ESC]ape? \xDB"),
              0);
    ASSERT_TRUE(volume("CARD2"));
    EXPECT_EQ(volume("CARD2")->diskIdentity.str(), "FAT 3333-4444");
    // The volume catalogued first is left alone, identity included.
    EXPECT_EQ(volume("WORK")->diskIdentity.str(), "FAT 1111-2222");

    // No: the usual question, and the volume takes the disk's identity.
    tp->drives.identities['C'] = "FAT 5555-6666";
    rules.clear();
    asked.clear();
    // Refusing the offer means the disk is to be treated as WORK after all, so the update question
    // must follow exactly once.
    on("catalog it as a new volume", {"N"});
    run();
    EXPECT_EQ(std::count(asked.begin(), asked.end(),
                         "Do you want to [U]pdate, [R]eplace or [ESC]ape? \xDB"),
              1);
    EXPECT_EQ(catalog.volumeTable.count(), 2);
    EXPECT_EQ(volume("WORK")->diskIdentity.str(), "FAT 5555-6666");

    // A drive or a volume without an identity is no other disk; the volume keeps its own.
    // An identity of another kind tells nothing either.
    for (const char* drive : {"", "FAT 7777-8888", "UUID 1234"}) {
        tp->drives.identities['C'] = drive;
        // The empty identity and the UUID meet a volume that has a FAT serial; the FAT serial
        // meets a volume without any. So each round lacks a pair of the same kind to compare.
        if (*drive != 'F')
            volume("WORK")->diskIdentity = "FAT 5555-6666";
        else
            volume("WORK")->diskIdentity = "";
        rules.clear();
        asked.clear();
        run();
        EXPECT_EQ(std::count(asked.begin(), asked.end(),
                             "Do you want to [U]pdate, [R]eplace or [ESC]ape? \xDB"),
                  1)
            << drive;
        // An empty identity of the drive must not wipe the stored one. Any other is taken over,
        // even if it is of another kind.
        EXPECT_EQ(volume("WORK")->diskIdentity.str(), *drive ? drive : "FAT 5555-6666");
        volume("WORK")->diskIdentity = "FAT 5555-6666";
    }
}

TEST_F(UpdateTest, AFileThatGrowsPast2GBIsModifiedAndKeepsItsDescription) {
    const std::time_t when = 1000000000;
    tree.file("video.mkv");
    // Sets the length to 5368709120 bytes without writing them, so the file takes hardly any room
    // on the disk.
    ASSERT_EQ(truncate(tree.path("video.mkv").c_str(), 5LL << 30), 0); // sparse
    tree.touch("video.mkv", when);
    run();
    FileRec* video = volume("WORK")->firstSubdir->firstFile;
    ASSERT_TRUE(video);
    EXPECT_EQ(fileSize(*video), 5LL << 30);
    // The 32-bit field stops at its largest value; the real size comes from fileSize().
    EXPECT_EQ(video->size, 2147483647);
    video->description = descriptionChain({"Holiday"});

    // Same date, and both sizes beyond what the 32-bit field tells apart.
    ASSERT_EQ(truncate(tree.path("video.mkv").c_str(), 6LL << 30), 0);
    // The date is put back so that only the size differs. With 2147483647 in the 32-bit field both
    // times, a comparison of that field would call the file unchanged and leave the size at 5 GB.
    tree.touch("video.mkv", when);
    rules.clear();
    run();
    video = volume("WORK")->firstSubdir->firstFile;
    ASSERT_TRUE(video);
    EXPECT_EQ(fileSize(*video), 6LL << 30);
    ASSERT_TRUE(video->description);
    EXPECT_EQ(trimmedRight(video->description->text.view()), "Holiday");
}

TEST_F(UpdateTest, APathOf67CharactersIsReadAndOneOf68IsNot) {
    std::string dir;
    for (int level = 0; level < 7; ++level)
        dir += "dir" + std::to_string(level) + "abcd/"; // 9 characters as a DOS path
    tree.file(dir + "ab/in.txt");                       // "\" + 63 + "AB\": 67
    tree.file(dir + "abc/in.txt");                      // 68
    std::string notice;
    keepNoticeRow("nested too deeply", notice);
    on("Will there be any more", {"N"});
    run();
    EXPECT_EQ(notice.substr(0, 74),
              "          1 Subdirectories are nested too deeply and will not be cataloged");
    std::vector<std::string> all = paths(volume("WORK"));
    // The root, the seven levels and AB make nine. This has to be an ASSERT, as all[8] is read
    // below.
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(), [](const std::string& p) { return p.size() == 67; }),
        1);
    // Parents come before their children in the list, so the last path is the deepest.
    SubdirRec* deepest = subdir(volume("WORK"), all[8]);
    EXPECT_EQ(files(deepest), (std::vector<std::string>{"IN.TXT 0"}));
}

TEST_F(UpdateTest, NamesChangedWhileShownAreSortedAgain) {
    tree.file("a.txt");
    tree.file("b.txt");
    tree.file("c.txt");
    options.showFilesWhileReading = true;
    bool renamed = false;
    onEachKey = [&] {
        if (renamed || !showing("[ESC]exit"))
            return;
        // Set before the name is changed, so that the hook renames one file only, however many
        // keys follow.
        renamed = true;
        catalog.currentSubdir->firstFile->name = padded<12>("ZZZ.TXT"); // as [F8] would
        // Changing the name does not move the record. The flag tells the update to sort the files
        // again, and the last check expects it to be cleared by then.
        catalog.namesNeedResort = true;
    };
    run();
    ASSERT_TRUE(renamed);
    EXPECT_EQ(files(volume("WORK")->firstSubdir),
              (std::vector<std::string>{"B.TXT 0", "C.TXT 0", "ZZZ.TXT 0"}));
    EXPECT_FALSE(catalog.namesNeedResort);
}

TEST_F(UpdateTest, EscInTheLabelFieldEndsTheUpdateWhateverWasTyped) {
    tree.file("a.txt");
    struct Case {
        const char* label; // as listed, or none
        std::vector<std::string> keys;
    };
    // With a label found, Y opens the field first; with none, the field is there at once. In both
    // cases Esc comes after XYZ has been typed.
    const Case cases[] = {{"WORK", {"Y", "XYZ\x1b"}}, {nullptr, {"XYZ\x1b"}}};
    for (const Case& c : cases) {
        resetProgram();
        tp->drives.labels.clear();
        if (c.label)
            tp->drives.labels['C'] = c.label;
        rules.clear();
        on("Volume label = ", c.keys);
        run();
        // Neither the label found nor the letters typed may leave a volume behind.
        EXPECT_EQ(catalog.volumeTable.count(), 0) << (c.label ? c.label : "not found");
    }
}

// An extended key is one key at both questions: its second code is never a drive letter nor
// "U" or "R" (Ins is 0 and 82, "R"), and the key offered after it works.
TEST_F(UpdateTest, ExtendedKeysDoNothingAtTheDriveAndUpdateQuestions) {
    const std::vector<int> extendedKeys = {
        KeyIns, KeyDel, KeyF1,   KeyF2, KeyF3,   KeyF4,   KeyF5,    KeyF6,  KeyF7,   KeyF8,
        KeyF9,  KeyF10, KeyHome, KeyUp, KeyPgUp, KeyLeft, KeyRight, KeyEnd, KeyDown, KeyPgDn};
    // E: is the only drive, and no second code of the list is an "E".
    tp->drives.roots.clear();
    tp->drives.roots['E'] = tree.root();
    tp->drives.labels['E'] = "WORK";
    // With Z as the last letter each letter is accepted as a drive, so a second code mistaken for
    // one would lead to a drive without a disk and show "Drive not ready".
    shell.lastDriveLetter = 'Z';
    tree.file("a.txt");
    // The first update creates the volume, so that the runs in the loop come to the update
    // question.
    run({"E", "\x1b"});
    ASSERT_TRUE(volume("WORK"));
    FileRec* a = volume("WORK")->firstSubdir->firstFile;
    a->description = newDescLine();
    a->description->text = padded<40>("kept through every key");
    bool otherDrive = false;
    onEachKey = [&] { otherDrive |= showing("Drive not ready"); };
    for (int code : extendedKeys) {
        SCOPED_TRACE(code);
        // Built from a list of characters, since a zero byte in a plain string literal would end
        // the string there.
        const std::string key{'\0', static_cast<char>(code)};
        rules.clear();
        // The extended key comes right before the real answer: were the second code of Ins read as
        // "R", the volume would be replaced before the U is seen.
        on("[U]pdate, [R]eplace", {key + "U"});
        run({key + "E", key + "\x1b"});
        EXPECT_FALSE(otherDrive);
        ASSERT_EQ(catalog.volumeTable.count(), 1);
        // A replaced volume would hold a new record for A.TXT, so the same address shows that the
        // update kept the old one.
        EXPECT_EQ(volume("WORK")->firstSubdir->firstFile, a) << "the volume was replaced";
        EXPECT_EQ(a->description->text.view(), padded<40>("kept through every key").view());
        // No key is left over, so both bytes of each extended key were taken and each real answer
        // was used.
        EXPECT_TRUE(term().keys.empty());
    }
}

} // namespace velkor
