// "Save this catalog" and "Read a catalog": the file name dialogue, its failures, the offers
// to save and what a failed save leaves behind.
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/keys.h"
#include "base/options.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_file_support.h"
#include "shell/lifecycle.h"
#include "ui/frame.h"

namespace velkor {

namespace catfile {
namespace {

// Runs in the scratch folder, so that the names typed are plain file names.
class CatalogDialogueTest : public CatalogFileTest {
  protected:
    // watchRows leaves a callback that writes into a map local to the test body. It is dropped
    // here because that map is gone by now, and a later key read would write through a dangling
    // reference.
    void TearDown() override { term().beforeKey = nullptr; }
    // One volume WORK with a root holding A.TXT.
    static void makeCatalog() { addFile(addVolume("WORK")->firstSubdir, "A.TXT", 5); }
    // Working-window rows (and row 2, where warnings go) as the user sees them when the key
    // numbered n (from 0) is read.
    void watchRows(std::map<int, std::string>& seen) {
        // The map is captured by reference, so it must outlive every key read while the callback
        // is set. A second call replaces the callback of the first.
        term().beforeKey = [&seen](int n) {
            std::string rows;
            for (int row : {2, 12, 13, 15})
                rows += "[" + windowRow(row) + "]";
            // Row 25, the status line, is appended unbracketed, so one search covers the warning,
            // the dialogue and the key hints shown at that key.
            seen[n] = rows + screenRow(25);
        };
    }
    static bool shows(const std::string& screen, std::string_view text) {
        return screen.find(text) != std::string::npos;
    }
    // Built from the base class's folder, which exists before this member and outlives it. The
    // relative names in these tests, such as "SUB.D/WORK", depend on it.
    CurrentFolder inScratch{dir};
};

TEST_F(CatalogDialogueTest, AnEmptyCatalogueIsNotSaved) {
    std::map<int, std::string> seen;
    watchRows(seen);
    // Answers the warning. No name is asked for, so this is the only key scripted.
    term().key(KeyEnter);
    drawScreenFrame(); // as the main menu leaves it
    saveCatalog();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(shows(seen[0], "Nothing to save")) << seen[0];
    EXPECT_TRUE(folderNames().empty());
}

TEST_F(CatalogDialogueTest, SavingAsksForTheNameAddsTheExtensionAndClearsTheFlag) {
    makeCatalog();
    // Set by hand, so that finding it false after the save shows that the save cleared it.
    shell.catalogChanged = true;
    options.catalogFileName = "WORK";
    std::map<int, std::string> seen;
    watchRows(seen);
    // Accepts the name offered in the field, which comes from options.catalogFileName.
    term().key(KeyEnter);
    saveCatalog();

    EXPECT_TRUE(shows(seen[0], "Drive, path and complete filename for saving?")) << seen[0];
    EXPECT_TRUE(shows(seen[0], "Default extension is .CAT - [ESC] to quit")) << seen[0];
    // The bracket opens the row, so the six blanks fill columns 1 to 6 and the W stands at column
    // 7.
    EXPECT_TRUE(shows(seen[0], "[      WORK ")) << "the name in the field at column 7";
    EXPECT_FALSE(shell.catalogChanged);
    EXPECT_EQ(options.catalogFileName.str(), "WORK.CAT");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"WORK.CAT"}) << "no temporary file left";
    // Six bytes: the letter V, a byte 4 that matches the length of the name, and the four letters
    // of WORK. The hex escape stops before W, which is not a hex digit.
    EXPECT_EQ(fileBytes(path("WORK.CAT")).substr(0, 6), "V\x04WORK");
    // Read from the screen after the call, not from seen, because no key is read while the file is
    // being written.
    EXPECT_NE(windowRow(12).find("Writing WORK.CAT"), std::string::npos);
    EXPECT_NE(windowRow(13).find("WORK"), std::string::npos);
    EXPECT_NE(windowRow(14).find("\\"), std::string::npos);
}

TEST_F(CatalogDialogueTest, SavingReplacesAnOldFileAndKeepsItsPermissions) {
    makeCatalog();
    writeFile(path("OLD.CAT"), "old contents that are longer than the new catalogue file");
    // Under the common umask 022 a newly created file would not end up as 0640, so finding this
    // mode later shows that it was carried over from the old file.
    ASSERT_EQ(::chmod(path("OLD.CAT").c_str(), 0640), 0);
    options.catalogFileName = "OLD.CAT";
    term().key(KeyEnter);
    saveCatalog();
    EXPECT_EQ(fileBytes(path("OLD.CAT")).substr(0, 6), "V\x04WORK");
    struct stat st;
    ASSERT_EQ(::stat(path("OLD.CAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"OLD.CAT"});
}

// The dot counts wherever it stands in the path: "SUB.D/WORK" is left as it is, while "NODIR/WORK"
// in the next test becomes "NODIR/WORK.CAT".
TEST_F(CatalogDialogueTest, ANameWithADotInItsFolderGetsNoExtension) {
    makeCatalog();
    ASSERT_EQ(::mkdir(path("SUB.D").c_str(), 0755), 0);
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
        // Each case starts from the same single volume; without this the second pass would add
        // another WORK to the first.
        emptyCatalog();
        makeCatalog();
        std::string before = dumpCatalog();
        options.catalogFileName = c.name;
        std::map<int, std::string> seen;
        watchRows(seen);
        // The name, Enter to try again, the name again, Esc to give up.
        term().keys.clear();
        // The key count runs on across the cases. Each case reads four keys, so if the first
        // starts at 0 the second starts at 4 and its messages are at 5 and 7.
        int base = term().keysRead;
        for (int key : {KeyEnter, KeyEnter, KeyEnter, KeyEsc})
            term().key(key);
        if (c.saving)
            saveCatalog();
        else
            loadCatalog();
        EXPECT_TRUE(term().keys.empty()) << c.name;
        // Keys base and base + 2 are read at the name, base + 1 and base + 3 at the failure
        // message.
        for (int n : {base + 1, base + 3}) {
            EXPECT_TRUE(shows(seen[n], c.message)) << seen[n];
            EXPECT_TRUE(shows(seen[n], "Press [ENTER] to continue - [ESC] to quit")) << seen[n];
        }
        // The text stops before the last word, since that differs between saving and loading.
        EXPECT_TRUE(shows(seen[base + 2], "Drive, path and complete filename for ")) << seen[2];
        EXPECT_EQ(dumpCatalog(), before);
    }
}

TEST_F(CatalogDialogueTest, EscAtTheNameLeavesTheCatalogueUntouched) {
    makeCatalog();
    // The file is valid and holds a different volume, so reading it despite Esc would change the
    // dump.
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
    writeFile(path("DISKS.CAT"), volumeRecord("ONE") + subdirRecord("\\") + fileRecord("X.ZIP", 9) +
                                     memberRecord(ZipMember, "M", 1) + volumeRecord("TWO") +
                                     subdirRecord("\\T\\"));
    options.catalogFileName = "DISKS";
    std::map<int, std::string> seen;
    watchRows(seen);
    term().type("N"); // not saving the last catalog
    term().key(KeyEnter);
    loadCatalog();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(shows(seen[0], "Do you want to save the last catalog? ")) << seen[0];
    // In the dump volume names are padded to 11 characters, file and member names to 12.
    EXPECT_EQ(dumpCatalog(), "V:ONE        |S:\\|F:X.ZIP       =9|A2:M           =1"
                             "|V:TWO        |S:\\T\\");
    EXPECT_FALSE(shell.catalogChanged);
    EXPECT_NE(windowRow(12).find("Reading DISKS.CAT"), std::string::npos);
    EXPECT_NE(windowRow(13).find("TWO"), std::string::npos);
    EXPECT_NE(windowRow(14).find("\\T\\"), std::string::npos);
    // Frees the catalogue just read, so any record still alive would be left from the one it
    // replaced.
    emptyCatalog();
    EXPECT_EQ(liveRecordCount(), 0u) << "the previous catalogue was freed";
}

TEST_F(CatalogDialogueTest, EscAtTheSaveOfTheLastCatalogStillAsksForTheFileToRead) {
    makeCatalog();
    shell.catalogChanged = true;
    std::string before = dumpCatalog();
    std::map<int, std::string> seen;
    watchRows(seen);
    term().type("Y");
    term().key(KeyEsc); // at the name of the save
    term().key(KeyEsc); // at the name of the file to read
    loadCatalog();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(shows(seen[1], "Drive, path and complete filename for saving?")) << seen[1];
    EXPECT_TRUE(shows(seen[2], "Drive, path and complete filename for loading?")) << seen[2];
    EXPECT_EQ(dumpCatalog(), before);
    // Nothing was saved, so the changes still count as unsaved.
    EXPECT_TRUE(shell.catalogChanged);
}

TEST_F(CatalogDialogueTest, QuittingRightAfterASaveOrAReadAsksNothing) {
    makeCatalog();
    shell.catalogChanged = true;
    options.catalogFileName = "WORK";
    term().key(KeyEnter);
    saveCatalog();
    exitSequence(); // no key scripted: a question would throw
    // Raised again so that the read has to offer a save, which N declines. Enter then takes the
    // kept name, WORK.CAT, written by the save above.
    shell.catalogChanged = true;
    term().type("N");
    term().key(KeyEnter);
    loadCatalog();
    exitSequence();
    EXPECT_TRUE(term().keys.empty());
    // One volume, not two: the read replaced the catalogue instead of adding to it.
    EXPECT_EQ(catalog.volumeTable.count(), 1);
}

TEST_F(CatalogDialogueTest, TheFatalPathSavesWhatWasCatalogued) {
    makeCatalog();
    options.catalogFileName = "RESCUE";
    term().type("Y");
    term().key(KeyEnter);
    // The exception comes only after the offer and the save dialogue have used both keys, so the
    // file can be checked below.
    EXPECT_THROW(fatalError("Not enough memory available"), ProgramEnded);
    EXPECT_EQ(fileBytes(path("RESCUE.CAT")).substr(0, 6), "V\x04WORK");
}

// A write that fails part way, as on a full disk: the file size limit makes the
// system refuse the bytes beyond it.
TEST_F(CatalogDialogueTest, AFailedWriteKeepsTheOldFileAndTheFlag) {
    makeCatalog();
    shell.catalogChanged = true;
    // These 31 bytes are written before the limit of 20 is set, so the old file itself is not cut
    // short.
    const std::string old = "the catalogue file saved before";
    writeFile(path("WORK.CAT"), old);
    options.catalogFileName = "WORK";
    std::map<int, std::string> seen;
    watchRows(seen);
    term().key(KeyEnter);
    term().key(KeyEnter); // after the message

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered, since an unprivileged process could not raise a lowered hard
    // limit again.
    small.rlim_cur = 20;
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that the save can report, so this must precede the lower limit.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    saveCatalog();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(shows(seen[1], "Could not write WORK.CAT")) << seen[1];
    EXPECT_TRUE(shell.catalogChanged);
    EXPECT_EQ(fileBytes(path("WORK.CAT")), old);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"WORK.CAT"}) << "the temporary file removed";
}

TEST_F(CatalogDialogueTest, AReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write into any folder";
    makeCatalog();
    writeFile(path("WORK.CAT"), "old");
    // WORK.CAT itself stays writable; what the folder now refuses is the creation of a new file
    // beside it.
    ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
    options.catalogFileName = "WORK";
    std::map<int, std::string> seen;
    watchRows(seen);
    term().key(KeyEnter);
    // Gives up at the message; Enter there would ask for the name again.
    term().key(KeyEsc);
    saveCatalog();
    EXPECT_TRUE(shows(seen[1], "Could not open WORK.CAT for saving")) << seen[1];
    EXPECT_EQ(fileBytes(path("WORK.CAT")), "old");
}

} // namespace
} // namespace catfile

} // namespace velkor
