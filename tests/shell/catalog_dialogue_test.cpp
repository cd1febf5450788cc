// "Save this catalog" and "Read a catalog": the file name dialogue, its failures, the offers
// to save and what a failed save leaves behind.
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/keys.h"
#include "base/options.h"
#include "catalog/catalog_file_support.h"
#include "shell/catalog_dialogue.h"
#include "shell/lifecycle.h"
#include "support/sample_files.h"
#include "ui/frame.h"

namespace velkor {

namespace catfile {
namespace {

// Runs in the scratch folder, so that the names typed are plain file names.
class CatalogDialogueTest : public CatalogFileTest {
  protected:
    // The hook holds a reference to a map local to the test, which is gone once the test body has
    // returned, so it must not be called after that.
    void TearDown() override { term().beforeKey = nullptr; }
    // One volume WORK with a root holding A.TXT.
    static void makeCatalog() { addFile(addVolume("WORK")->firstSubdir, "A.TXT", 5); }
    // Working-window rows (and row 2, where warnings go) as the user sees them when the key
    // numbered n (from 0) is read.
    void watchRows(std::map<int, std::string>& seen) {
        // seen is captured by reference and has to outlive the reading of keys. Each key gets its
        // own entry, so a test can look at the screen as it was at any step of the dialogue.
        term().beforeKey = [&seen](int n) {
            std::string rows;
            // The brackets mark where a row begins and ends, so a test can also check the column
            // of a text, as with "[      WORK ".
            for (int row : {2, 12, 13, 15})
                rows += "[" + windowRow(row) + "]";
            seen[n] = rows + screenRow(25);
        };
    }
    static bool shows(const std::string& screen, std::string_view text) {
        return screen.find(text) != std::string::npos;
    }
    // The base class is constructed before this member, so dir is set by the time it is used here.
    CurrentFolder inScratch{dir};
};

TEST_F(CatalogDialogueTest, AnEmptyCatalogueIsNotSaved) {
    std::map<int, std::string> seen;
    watchRows(seen);
    term().key(KeyEnter);
    drawScreenFrame(); // as the main menu leaves it
    saveCatalog();
    // An empty key list shows that the message waited for its Enter.
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(shows(seen[0], "Nothing to save")) << seen[0];
    EXPECT_TRUE(folderNames().empty());
}

TEST_F(CatalogDialogueTest, SavingAsksForTheNameAddsTheExtensionAndClearsTheFlag) {
    makeCatalog();
    // Set by hand, so that finding it false later shows that saveCatalog cleared it.
    shell.catalogChanged = true;
    // The name stands in the field when the dialogue opens, so Enter alone accepts it.
    options.catalogFileName = "WORK";
    std::map<int, std::string> seen;
    watchRows(seen);
    term().key(KeyEnter);
    saveCatalog();

    EXPECT_TRUE(shows(seen[0], "Drive, path and complete filename for saving?")) << seen[0];
    EXPECT_TRUE(shows(seen[0], "Default extension is .CAT - [ESC] to quit")) << seen[0];
    // Six blanks after the bracket put the W in column 7.
    EXPECT_TRUE(shows(seen[0], "[      WORK ")) << "the name in the field at column 7";
    EXPECT_FALSE(shell.catalogChanged);
    // The name with its extension is kept as the option, so the next dialogue offers WORK.CAT.
    EXPECT_EQ(options.catalogFileName.str(), "WORK.CAT");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"WORK.CAT"}) << "no temporary file left";
    // The file starts with V, the length 4 and the four letters of the volume name, six bytes
    // together.
    EXPECT_EQ(fileBytes(path("WORK.CAT")).substr(0, 6), "V\x04WORK");
    EXPECT_NE(windowRow(12).find("Writing WORK.CAT"), std::string::npos);
    EXPECT_NE(windowRow(13).find("WORK"), std::string::npos);
    EXPECT_NE(windowRow(14).find("\\"), std::string::npos);
}

TEST_F(CatalogDialogueTest, SavingReplacesAnOldFileAndKeepsItsPermissions) {
    makeCatalog();
    writeFile(path("OLD.CAT"), "old contents that are longer than the new catalogue file");
    // With the common umask of 022 a new file would get 0644, so finding 0640 again shows that the
    // mode was carried over from the old file.
    ASSERT_EQ(::chmod(path("OLD.CAT").c_str(), 0640), 0);
    options.catalogFileName = "OLD.CAT";
    term().key(KeyEnter);
    term().type("Y"); // OLD.CAT is not a catalog file. Replace it?
    saveCatalog();
    EXPECT_EQ(fileBytes(path("OLD.CAT")).substr(0, 6), "V\x04WORK");
    struct stat st;
    ASSERT_EQ(::stat(path("OLD.CAT").c_str(), &st), 0);
    // The mask removes the file type, which st_mode holds beside the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"OLD.CAT"});
}

TEST_F(CatalogDialogueTest, ANameWithADotInItsFolderGetsNoExtension) {
    makeCatalog();
    ASSERT_EQ(::mkdir(path("SUB.D").c_str(), 0755), 0);
    // A dot in any part of the path stops the extension: SUB.D/WORK stays as it is, while
    // NODIR/WORK in the next test becomes NODIR/WORK.CAT.
    options.catalogFileName = "SUB.D/WORK";
    term().key(KeyEnter);
    saveCatalog();
    EXPECT_EQ(fileBytes(path("SUB.D/WORK")).substr(0, 6), "V\x04WORK");
}

TEST_F(CatalogDialogueTest, AFileThatCannotBeOpenedIsAskedForAgainUntilEsc) {
    struct Case {
        const char* name;
        bool saving;
        const char* message;
    } cases[] = {
        {"NOSUCH", false, "Could not open NOSUCH.CAT for loading"},
        {"NODIR/WORK", true, "Could not open NODIR/WORK.CAT for saving"},
    };
    for (const Case& c : cases) {
        // Both cases start from the same catalogue, so before and the dump at the end can be
        // compared.
        emptyCatalog();
        makeCatalog();
        std::string before = dumpCatalog();
        options.catalogFileName = c.name;
        std::map<int, std::string> seen;
        watchRows(seen);
        // The name, Enter to try again, the name again, Esc to give up.
        term().keys.clear();
        // keysRead runs on through both cases, so base turns the hook's numbers into steps of this
        // case: base is the name, base + 1 the message, base + 2 the name again and base + 3 the
        // second message, left with Esc.
        int base = term().keysRead;
        for (int key : {KeyEnter, KeyEnter, KeyEnter, KeyEsc})
            term().key(key);
        if (c.saving)
            saveCatalog();
        else
            loadCatalog();
        EXPECT_TRUE(term().keys.empty()) << c.name;
        for (int n : {base + 1, base + 3}) {
            EXPECT_TRUE(shows(seen[n], c.message)) << seen[n];
            EXPECT_TRUE(shows(seen[n], "Press [ENTER] to continue - [ESC] to quit")) << seen[n];
        }
        EXPECT_TRUE(shows(seen[base + 2], "Drive, path and complete filename for ")) << seen[2];
        EXPECT_EQ(dumpCatalog(), before);
    }
}

TEST_F(CatalogDialogueTest, EscAtTheNameLeavesTheCatalogueUntouched) {
    makeCatalog();
    // A readable catalogue with another volume: had Esc not stopped the reading, the dump would
    // differ.
    writeFile(path("VELK.CAT"), volumeRecord("OTHER") + subdirRecord("\\"));
    std::string before = dumpCatalog();
    options.catalogFileName = "VELK.CAT";
    term().key(KeyEsc);
    loadCatalog();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(dumpCatalog(), before);
    EXPECT_EQ(options.catalogFileName.str(), "VELK.CAT");
}

TEST_F(CatalogDialogueTest, ReadingReplacesTheCatalogueAndClearsTheFlag) {
    makeCatalog();
    shell.catalogChanged = true;
    // Two volumes, the first with a file and a member inside it, so that the reading has to go
    // down to a member and come back up to a new volume.
    writeFile(path("DISKS.CAT"), volumeRecord("ONE") + subdirRecord("\\") + fileRecord("X.ZIP", 9) +
                                     memberRecord(ZipMember, "M", 1) + volumeRecord("TWO") +
                                     subdirRecord("\\T\\"));
    options.catalogFileName = "DISKS";
    std::map<int, std::string> seen;
    watchRows(seen);
    // The question comes first because the flag is set; without it the N would land in the file
    // name.
    term().type("N"); // not saving the last catalog
    term().key(KeyEnter);
    loadCatalog();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(shows(seen[0], "Do you want to save the last catalog? ")) << seen[0];
    // The volume WORK is gone from the dump: reading replaces the catalogue and does not add to
    // it.
    EXPECT_EQ(dumpCatalog(), "V:ONE        |S:\\|F:X.ZIP       =9|A2:M           =1"
                             "|V:TWO        |S:\\T\\");
    EXPECT_FALSE(shell.catalogChanged);
    EXPECT_NE(windowRow(12).find("Reading DISKS.CAT"), std::string::npos);
    // Rows 13 and 14 keep the last volume and folder that were read.
    EXPECT_NE(windowRow(13).find("TWO"), std::string::npos);
    EXPECT_NE(windowRow(14).find("\\T\\"), std::string::npos);
    emptyCatalog();
    // Only the new catalogue was emptied just now, so a count of 0 also proves that no record of
    // the old one was left behind.
    EXPECT_EQ(liveRecordCount(), 0u) << "the previous catalogue was freed";
}

TEST_F(CatalogDialogueTest, EscAtTheSaveOfTheLastCatalogStillAsksForTheFileToRead) {
    makeCatalog();
    shell.catalogChanged = true;
    std::string before = dumpCatalog();
    std::map<int, std::string> seen;
    watchRows(seen);
    // Key 0 answers the question, key 1 leaves the save and key 2 leaves the reading; seen uses
    // the same numbers.
    term().type("Y");
    term().key(KeyEsc); // at the name of the save
    term().key(KeyEsc); // at the name of the file to read
    loadCatalog();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(shows(seen[1], "Drive, path and complete filename for saving?")) << seen[1];
    EXPECT_TRUE(shows(seen[2], "Drive, path and complete filename for loading?")) << seen[2];
    EXPECT_EQ(dumpCatalog(), before);
    // Nothing was saved or read, so the changes are still unsaved.
    EXPECT_TRUE(shell.catalogChanged);
}

TEST_F(CatalogDialogueTest, QuittingRightAfterASaveOrAReadAsksNothing) {
    makeCatalog();
    shell.catalogChanged = true;
    options.catalogFileName = "WORK";
    term().key(KeyEnter);
    saveCatalog();
    exitSequence(); // no key scripted: a question would throw
    // Set again so that loadCatalog asks its question; the N refuses the save and Enter takes the
    // name left by the save above.
    shell.catalogChanged = true;
    term().type("N");
    term().key(KeyEnter);
    loadCatalog();
    exitSequence();
    EXPECT_TRUE(term().keys.empty());
    // The file holds the same volume WORK, so a reading that added to the catalogue would give 2.
    EXPECT_EQ(catalog.volumeTable.count(), 1);
}

TEST_F(CatalogDialogueTest, TheFatalPathSavesWhatWasCatalogued) {
    makeCatalog();
    options.catalogFileName = "RESCUE";
    term().type("Y");
    term().key(KeyEnter);
    // In the tests the end of the program arrives as an exception, thrown after the offer to save
    // has been answered.
    EXPECT_THROW(fatalError("Not enough memory available"), ProgramEnded);
    // The fatal path offers the recovery name, so RESCUE becomes RESCUE.SAV and not RESCUE.CAT.
    EXPECT_EQ(fileBytes(path("RESCUE.SAV")).substr(0, 6), "V\x04WORK");
}

// A write that fails part way, as on a full disk: the file size limit makes the
// system refuse the bytes beyond it.
TEST_F(CatalogDialogueTest, AFailedWriteKeepsTheOldFileAndTheFlag) {
    makeCatalog();
    shell.catalogChanged = true;
    const std::string old = "the catalogue file saved before";
    writeFile(path("WORK.CAT"), old);
    options.catalogFileName = "WORK";
    std::map<int, std::string> seen;
    watchRows(seen);
    term().key(KeyEnter);
    term().type("Y");     // WORK.CAT is not a catalog file. Replace it?
    term().key(KeyEnter); // after the message

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    struct rlimit small = saved;
    small.rlim_cur = 20;
    // By default SIGXFSZ ends the process; when it is ignored, the write past 20 bytes returns an
    // error that saveCatalog can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so it is lifted right after the save, before a
    // failing check might write its own message to a file.
    saveCatalog();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(shows(seen[1], "WORK.CAT is not a catalog file. Replace it? ")) << seen[1];
    EXPECT_TRUE(shows(seen[2], "Could not write WORK.CAT")) << seen[2];
    EXPECT_TRUE(shell.catalogChanged);
    // The new contents went to a temporary file, so the failure never touched the old one.
    EXPECT_EQ(fileBytes(path("WORK.CAT")), old);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"WORK.CAT"}) << "the temporary file removed";
}

TEST_F(CatalogDialogueTest, AReadOnlyFolderKeepsTheOldFile) {
    // Permission bits do not stop the superuser, so the save would succeed and the test would
    // prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write into any folder";
    makeCatalog();
    writeFile(path("WORK.CAT"), "old");
    // WORK.CAT itself stays writable, but no new file can be made beside it, and that is what the
    // save needs first.
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    options.catalogFileName = "WORK";
    std::map<int, std::string> seen;
    watchRows(seen);
    term().key(KeyEnter);
    // Esc answers the failure message. The question about replacing WORK.CAT does not come up
    // before it, although its contents are no catalogue.
    term().key(KeyEsc);
    saveCatalog();
    EXPECT_TRUE(shows(seen[1], "Could not open WORK.CAT for saving")) << seen[1];
    EXPECT_EQ(fileBytes(path("WORK.CAT")), "old");
}

TEST_F(CatalogDialogueTest, AZipReadAsACatalogueIsNamedAndTheCatalogueKept) {
    makeCatalog();
    shell.catalogChanged = true;
    const std::string before = dumpCatalog();
    std::string zip = fileBytes(madeSample("archives/zip/normal.zip"));
    ASSERT_FALSE(zip.empty()) << "zip could not make normal.zip";
    writeFile(path("NORMAL.ZIP"), zip);
    options.catalogFileName = "WORK.CAT";
    std::map<int, std::string> seen;
    watchRows(seen);
    term().type("N");          // not saving the last catalog
    term().type("NORMAL.ZIP"); // in place of the name offered
    term().key(KeyEnter);
    term().key(KeyEnter); // after the message
    loadCatalog();
    EXPECT_TRUE(term().keys.empty());
    // The hook counts from 0, so the last key read, the Enter after the message, has the number
    // keysRead - 1. The typed name takes one key for each letter, which makes counting by hand
    // awkward.
    const int atMessage = term().keysRead - 1;
    EXPECT_TRUE(shows(seen[atMessage], "NORMAL.ZIP is not a catalog file")) << seen[atMessage];
    EXPECT_EQ(dumpCatalog(), before);
    EXPECT_TRUE(shell.catalogChanged) << "the catalogue in memory is still the changed one";
    EXPECT_EQ(options.catalogFileName.str(), "WORK.CAT") << "a save must not go over the ZIP";
    EXPECT_EQ(fileBytes(path("NORMAL.ZIP")), zip);
}

TEST_F(CatalogDialogueTest, ACatalogueCutInARecordIsReadAsFarAsItGoesAndSaysSo) {
    const std::string whole = volumeRecord("ONE") + subdirRecord("\\") + fileRecord("X.TXT", 9);
    // Four bytes of the record for Y.TXT are too few to hold its name, so the file ends inside it.
    writeFile(path("CUT.CAT"), whole + fileRecord("Y.TXT", 7).substr(0, 4));
    options.catalogFileName = "CUT.CAT";
    std::map<int, std::string> seen;
    watchRows(seen);
    term().key(KeyEnter);
    term().key(KeyEnter); // after the message
    loadCatalog();
    EXPECT_TRUE(term().keys.empty()) << "the message waits for Enter";
    EXPECT_TRUE(shows(seen[1], "CUT.CAT ends in the middle of a record; what was read before it "
                               "is kept"))
        << seen[1];
    // X.TXT was complete and stays; of Y.TXT nothing is entered.
    EXPECT_EQ(dumpCatalog(), "V:ONE        |S:\\|F:X.TXT       =9");
}

// A final .CAT is exchanged for .SAV and anything else gets .SAV added, even a name that already
// ends so: X.SAV gives X.SAV.SAV. The result therefore always differs from the name it came from.
TEST_F(CatalogDialogueTest, RecoveryNamesNeverNameTheCatalogueFile) {
    struct Case {
        const char* catalog;
        const char* recovery;
    } cases[] = {
        {"VELK.CAT", "VELK.SAV"},         {"DISKS", "DISKS.SAV"},
        {"A.B.CAT", "A.B.SAV"},           {"C:\\CAT.D\\X", "C:\\CAT.D\\X.SAV"},
        {"SUB.D/WORK", "SUB.D/WORK.SAV"}, {"X.SAV", "X.SAV.SAV"},
        {"x.sav", "x.sav.SAV"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recoveryNameFor(c.catalog), c.recovery) << c.catalog;
}

// Out of memory while a big catalogue file is read: the save offered is of what was read so
// far, and it must not go over the file being read.
TEST_F(CatalogDialogueTest, OutOfMemoryOnReadingOffersTheRecoveryName) {
    std::vector<std::string> records = {volumeRecord("BIG"), subdirRecord("\\")};
    // Many small records, so that memory runs out in the middle of the file and not at its start
    // or end.
    for (int i = 0; i < 20000; ++i)
        records.push_back(
            fileRecord("F" + std::to_string(i) + ".TXT", static_cast<std::uint32_t>(i)));
    const std::string file = joined(records);
    writeFile(path("BIG.CAT"), file);
    options.catalogFileName = "BIG";
    std::map<int, std::string> seen;
    watchRows(seen);
    term().key(KeyEnter); // the name of the file to read
    term().type("Y");     // save what was completed
    term().key(KeyEnter); // the name offered
    // Set after the file is written and the keys are scripted, just before the reading that has to
    // hit it.
    setRecordMemoryLimit(256 * 1024);
    EXPECT_THROW(loadCatalog(), ProgramEnded);
    // Taken back before the checks, so that the small limit does not reach later tests.
    setRecordMemoryLimit(0);
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(shows(seen[1], "Not enough memory available")) << seen[1];
    // Key 2 is the Enter at the file name, where the field already holds BIG.SAV in place of
    // BIG.CAT.
    EXPECT_TRUE(shows(seen[2], "[      BIG.SAV ")) << seen[2];
    EXPECT_EQ(fileBytes(path("BIG.CAT")), file) << "the file being read is untouched";
    const std::string rescued = fileBytes(path("BIG.SAV"));
    EXPECT_GT(rescued.size(), 1000u);
    EXPECT_LT(rescued.size(), file.size());
    // Records are written in the order and form in which they were read, so a part of the
    // catalogue is a leading part of the file. The two sizes above rule out an empty and a
    // complete copy.
    EXPECT_EQ(file.substr(0, rescued.size()), rescued) << "what was read, as it stands in the file";
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"BIG.CAT", "BIG.SAV"}));
}

TEST_F(CatalogDialogueTest, TheRecoveryFileHoldsTheCatalogueAndIsNamedWhileNewer) {
    makeCatalog();
    writeFile(path("WORK.CAT"), "the catalogue file saved before");
    // Saved a minute ago.
    struct timespec times[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    // The notice depends on which file is newer. Two files written within the same moment could
    // carry equal times, so the catalogue file is made clearly older.
    ASSERT_EQ(::utimensat(AT_FDCWD, path("WORK.CAT").c_str(), times, 0), 0);
    options.catalogFileName = "WORK.CAT";
    // There is no WORK.SAV yet, so there is nothing to name.
    EXPECT_EQ(recoveryFileNotice(), "");
    ASSERT_TRUE(writeRecoveryFile());
    EXPECT_TRUE(term().keys.empty()) << "nothing asked";
    EXPECT_EQ(fileBytes(path("WORK.CAT")), "the catalogue file saved before");
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"WORK.CAT", "WORK.SAV"}));
    EXPECT_EQ(recoveryFileNotice(),
              "Unsaved changes were kept in WORK.SAV - read it with Read a catalog");
    const std::string recovered = fileBytes(path("WORK.SAV"));
    EXPECT_EQ(recovered.substr(0, 6), "V\x04WORK");
    // Read back and saved, it is the same catalogue; saved after it, the catalogue file
    // leaves nothing to name.
    emptyCatalog();
    // The recovery file is read like any catalogue, under its full name.
    options.catalogFileName = "WORK.SAV";
    term().key(KeyEnter);
    loadCatalog();
    // Set back after the reading, so that the save goes to the catalogue file and not over
    // WORK.SAV.
    options.catalogFileName = "WORK.CAT";
    term().key(KeyEnter);
    term().type("Y"); // WORK.CAT is not a catalog file. Replace it?
    ASSERT_TRUE(saveCatalog());
    // Equal byte for byte: reading and saving again loses and changes nothing.
    EXPECT_EQ(fileBytes(path("WORK.CAT")), recovered);
    EXPECT_EQ(recoveryFileNotice(), "");
}

} // namespace
} // namespace catfile

} // namespace velkor
