// "Add descriptions" from the main menu's point of view: the file name dialogue, the checks
// of the index with their messages, and the descriptions given and counted.
#include <map>
#include <sys/stat.h>

#include "base/keys.h"
#include "base/options.h"
#include "descriptions/add_descriptions.h"
#include "descriptions/description_test_support.h"
#include "support/watchdog.h"

namespace velkor {

namespace desc {

namespace {

// Runs addDescriptions with scripted keys against description files and indexes written to a test
// directory, then checks the catalogue and the screen. A test sets options.descriptionFileName,
// calls watch to record the screen at each key, and calls run, which accepts the offered name and
// sends the remaining keys. Messages that wait for a key are looked up in the recorded screens,
// while the final count is read from the window afterwards. Since the recording is kept by key
// number, it must be cleared before a second run in the same test.
class AddDescriptionsTest : public DescriptionTest {
  protected:
    // The working-window rows 2 and 12 and the status line when each key is read.
    void watch() {
        term().beforeKey = [this](int n) {
            // The line breaks between rows keep a search from matching text that runs over from
            // one row into the next.
            seen[n] = windowRow(2) + "\n" + windowRow(12) + "\n" + windowRow(13) + "\n" +
                      windowRow(15) + "\n" + screenRow(25);
        };
    }
    bool shown(std::string_view text) const {
        // Looks through the screens of all keys, as a message may already be replaced when the
        // operation ends.
        for (const auto& [n, screen] : seen)
            if (screen.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string allSeen() const {
        std::string s;
        for (const auto& [n, screen] : seen)
            s += "--- key " + std::to_string(n) + "\n" + screen + "\n";
        return s;
    }
    // Runs Add descriptions on the name the field offers and the keys after it.
    void run(std::vector<int> keys) {
        // Enter accepts the name set in the options; the keys must be queued first because
        // addDescriptions reads them as it runs.
        term().key(KeyEnter);
        for (int k : keys)
            term().key(k);
        addDescriptions();
        // A key left over means that fewer questions were asked than the test expected.
        EXPECT_TRUE(term().keys.empty()) << allSeen();
    }
    std::map<int, std::string> seen;
};

// README occurs with and without an extension, so a match on the name alone would give the wrong
// text.
std::string sampleRecords() {
    return record("1ST", "TXT", "starts with a digit") + record("GAME", "ZIP", "a game") +
           record("README", "", "bare readme") + record("README", "TXT", "readme text");
}

TEST_F(AddDescriptionsTest, GivesDescriptionsToFilesAndMembersWithoutOneAndCountsThem) {
    makeIndexed("VELK10.DSC", sampleRecords());
    std::vector<FileRec*> files = makeCatalog({"README", "GAME.ZIP", "1ST.TXT", "NONE.TXT"});
    FileRec* member = newFileRec();
    member->name = padded<12>("README.TXT");
    member->memberKind = ZipMember;
    // Hangs the member on GAME.ZIP, so it can be reached only through its archive.
    files[1]->firstMember = member;
    DescLine* kept = newDescLine();
    kept->text = "my own";
    // 1ST.TXT has a record in the description file too, so only its existing description can keep
    // it from being changed.
    files[2]->description = kept;
    options.descriptionFileName = "VELK10";
    watch();
    // N declines the choice from close filenames and Enter answers the last wait.
    run({'N', KeyEnter});
    EXPECT_EQ(options.descriptionFileName.str(), "VELK10.DSC");
    EXPECT_TRUE(shown("Drive, path and complete filename for descriptions?")) << allSeen();
    EXPECT_TRUE(shown("Default extension is .DSC - [ESC] to quit")) << allSeen();
    EXPECT_TRUE(shown("select from close filenames when an exact match can't be found?"));
    EXPECT_EQ(descriptionText(files[0]->description), "bare readme|");
    EXPECT_EQ(descriptionText(files[1]->description), "a game|");
    EXPECT_EQ(descriptionText(member->description), "readme text|");
    EXPECT_EQ(files[2]->description, kept) << "a description of its own is kept";
    EXPECT_EQ(files[3]->description, nullptr);
    // Counts README, GAME.ZIP and the member, but not 1ST.TXT, which kept its own text, nor
    // NONE.TXT, which has no record. The 35 characters from column 19 and 26 blanks fill the row
    // to 80, so no older text may remain.
    EXPECT_EQ(windowRow(12).substr(19), "Descriptions were added to 3 files." + blanks(26));
}

TEST_F(AddDescriptionsTest, NothingMatchedGivesACountOfZero) {
    makeIndexed("VELK10.DSC", sampleRecords());
    makeCatalog({"OTHER.TXT", "README.DOC"});
    // Only one Esc is queued, so OTHER.TXT must bring up no choice at all.
    run({'Y', KeyEsc, KeyEnter}); // Esc on the choice README offers for README.DOC
    EXPECT_NE(windowRow(12).find("Descriptions were added to 0 files."), std::string::npos);
    EXPECT_TRUE(shell.catalogChanged == false) << "the menu, not the operation, sets the flag";
}

TEST_F(AddDescriptionsTest, EscAtTheNameDoesNothing) {
    makeCatalog({"README"});
    term().key(KeyEsc);
    addDescriptions();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(catalog.volumeTable[1]->firstSubdir->firstFile->description, nullptr);
}

TEST_F(AddDescriptionsTest, EachUnusableFileOrIndexIsNamedAndNothingIsAdded) {
    std::string bytes = sampleRecords();
    struct Case {
        const char* what;
        std::string index;   // "" for no index file
        const char* message; // nullptr: the operation ends without a word
    };
    // The comma operator runs writeFile first, so the file exists when devezur indexes it.
    DevezurResult made = (writeFile(path("GOOD.DSC"), bytes), devezur({"GOOD.DSC"}));
    ASSERT_EQ(made.code, 0);
    std::string good = fileBytes(path("GOOD.NDX"));
    // Position 5 pointing at the record of bucket 6 (GA..) while position 6 differs.
    std::string into6 = good;
    // Positions in the index count from 1, hence the at + 1 below. Its four bytes are stored
    // lowest first at offset 16, the place of position 5.
    std::uint32_t at = static_cast<std::uint32_t>(bytes.find("GAME"));
    for (int i = 0; i < 4; ++i)
        into6[static_cast<std::size_t>(4 * 4 + i)] = static_cast<char>((at + 1) >> (8 * i));
    std::string pastEnd = good;
    // Changes the lowest byte of each of the last two positions, 675 and 676, which start at
    // offsets 2696 and 2700.
    pastEnd[4 * 674] = '\x7F';
    pastEnd[4 * 675] = '\x7F';
    // Every position past the end of the file: 2 bytes cannot be read at position 1.
    std::string unreadable;
    // 676 positions of 4 bytes make 2704, all with the value 16777215. The length 4 is given
    // because each ends in a zero byte that belongs to it.
    for (int k = 0; k < 676; ++k)
        unreadable += std::string("\xFF\xFF\xFF\x00", 4);
    // The index of 2700 bytes is one position short of the full 2704.
    Case cases[] = {
        {"no index", "", "Could not open description index file"},
        {"2700 bytes", good.substr(0, 2700), "Error reading index."},
        {"bucket 5 into 6", into6,
         "Description and Index files do not match - use DEVEZUR to "
         "reindex"},
        {"beyond the end", pastEnd,
         "Description and Index files do not match - use DEVEZUR to "
         "reindex"},
        {"unreadable at a position", unreadable, nullptr},
    };
    for (const Case& c : cases) {
        resetProgram();
        seen.clear();
        makeCatalog({"README"});
        writeFile(path("T.DSC"), bytes);
        // Removes the index of the case before, so that a case without one really has none.
        std::remove(path("T.NDX").c_str());
        if (!c.index.empty())
            writeFile(path("T.NDX"), c.index);
        options.descriptionFileName = "T.DSC";
        watch();
        // Neither Y nor N is queued: the operation must end before it asks about close filenames.
        // Only a message takes the one Enter.
        run(c.message ? std::vector<int>{KeyEnter} : std::vector<int>{});
        if (c.message)
            EXPECT_TRUE(shown(c.message)) << c.what << "\n" << allSeen();
        else
            EXPECT_FALSE(shown("Description and Index files do not match") ||
                         shown("Error reading index.") || shown("Descriptions were added"))
                << c.what << "\n"
                << allSeen();
        EXPECT_EQ(catalog.volumeTable[1]->firstSubdir->firstFile->description, nullptr);
    }
    resetProgram();
    seen.clear();
    options.descriptionFileName = "ABSENT";
    watch();
    run({KeyEnter});
    EXPECT_TRUE(shown("Could not open description file")) << allSeen();
    // A directory of the right name exists but is no file to read, so it must give the same
    // message as a missing one.
    tree.dir("FOLDER.DSC");
    seen.clear();
    options.descriptionFileName = "FOLDER";
    run({KeyEnter});
    EXPECT_TRUE(shown("Could not open description file")) << allSeen();
}

// A FIFO where the description file or the index should be is a file that cannot be
// opened, not a wait for a writer that never comes.
TEST_F(AddDescriptionsTest, AFifoAsDescriptionFileOrIndexCannotBeOpened) {
    struct Case {
        const char* fifo;
        const char* message;
    } cases[] = {
        {"P.DSC", "Could not open description file"},
        {"P.NDX", "Could not open description index file"},
    };
    // Opening a FIFO for reading normally blocks until a writer opens it, so a failure here would
    // hang rather than report.
    Watchdog watchdog(10, "Add descriptions with a FIFO");
    for (const Case& c : cases) {
        resetProgram();
        seen.clear();
        makeCatalog({"README"});
        // Both names are cleared first, because the FIFO left by the first case would otherwise be
        // what makeIndexed writes to.
        std::remove(path("P.DSC").c_str());
        std::remove(path("P.NDX").c_str());
        makeIndexed("P.DSC", sampleRecords());
        // mkfifo fails on an existing path, so the regular file has to go first.
        std::remove(path(c.fifo).c_str());
        ASSERT_EQ(::mkfifo(path(c.fifo).c_str(), 0600), 0);
        options.descriptionFileName = "P.DSC";
        watch();
        run({KeyEnter});
        EXPECT_TRUE(shown(c.message)) << c.fifo << "\n" << allSeen();
        EXPECT_EQ(catalog.volumeTable[1]->firstSubdir->firstFile->description, nullptr);
    }
}

TEST_F(AddDescriptionsTest, AnEmptyBucketWhosePositionIsTheNextOnePasses) {
    // Nothing starts with AE: bucket 5 holds the position of bucket 6 (AF...).
    std::string bytes = record("AD", "", "d") + record("AF", "", "f");
    makeIndexed("E.DSC", bytes);
    std::string index = fileBytes(path("E.NDX"));
    // Makes sure that the index really has the equal neighbours this test is about: position 5 at
    // offset 16 and position 6 at offset 20.
    ASSERT_EQ(index.substr(16, 4), index.substr(20, 4));
    makeCatalog({"AF"});
    options.descriptionFileName = "E.DSC";
    run({'N', KeyEnter});
    EXPECT_NE(windowRow(12).find("added to 1 files."), std::string::npos);
}

TEST_F(AddDescriptionsTest, ANameTypedInLowerCaseFindsTheFilesWhateverTheirCase) {
    // The file is in lower case and its index has a lower-case name with an upper-case extension,
    // while the option ends up as MOONS.DSC. Neither matches that spelling exactly, so both must
    // be found without regard to case.
    writeFile(path("moons.dsc"), sampleRecords());
    ASSERT_EQ(devezur({"moons.dsc"}).code, 0);
    ASSERT_TRUE(std::filesystem::exists(path("moons.NDX")));
    std::vector<FileRec*> files = makeCatalog({"GAME.ZIP"});
    options.descriptionFileName = "moons";
    run({'N', KeyEnter});
    EXPECT_EQ(options.descriptionFileName.str(), "MOONS.DSC");
    EXPECT_EQ(descriptionText(files[0]->description), "a game|");
}

} // namespace

} // namespace desc

} // namespace velkor
