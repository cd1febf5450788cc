// The merge of a scanned directory into catalogues built in memory, and the purge.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/options.h"
#include "catalog/catalog.h"
#include "support/catalog_builder.h"
#include "support/program_test.h"
#include "update/merge.h"
#include "update/subdir_index.h"

namespace velkor {

namespace {

// The archive reader the tests put in: members by archive name, and the names it was asked.
std::map<std::string, std::vector<std::pair<std::string, int>>> archiveMembers;
// Names are added in the order of the calls, so a test can check which archives were read, how
// often and in what order.
std::vector<std::string> archivesOpened;
// Descriptions found inside archives: by archive name (its comment) and by "ARCHIVE/MEMBER".
std::map<std::string, std::string> archiveNotes;
// Archives that cannot be opened.
std::set<std::string> unreadable;

std::string trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

// Makes a new chain of a single line. Whoever it is hung on owns it, and it counts as one record
// in liveRecordCount().
DescLine* description(std::string_view text) {
    return descriptionChain({text});
}

// Stands in for the real archive reader and keeps its two outcomes apart. False means the archive
// could not be opened, and the merge then leaves the stored members alone. True without members
// means it was read and is empty, and the merge then marks the stored members as deleted. The name
// is noted before either outcome, so refused archives appear in archivesOpened too.
bool fakeArchiveReader(FileRec& file) {
    std::string name = trimmed(file.name.view());
    archivesOpened.push_back(name);
    if (unreadable.count(name))
        return false;
    if (auto note = archiveNotes.find(name); note != archiveNotes.end())
        file.description = description(note->second);
    auto it = archiveMembers.find(name);
    // An archive no test has set up counts as readable and empty, not as a failure.
    if (it == archiveMembers.end())
        return true;
    for (const auto& [member, size] : it->second) {
        // Members start as Added, like the files of a scan. It is the merge that finds out which
        // of them the catalogue already holds.
        FileRec* m = appendTo(file.firstMember, makeFile(member, size, {}, Added, ZipMember));
        if (auto note = archiveNotes.find(name + "/" + member); note != archiveNotes.end())
            m->description = description(note->second);
    }
    return true;
}

// Gives each test a volume with an empty root that counts as already stored. A test fills the root
// with stored(), fills the scan's table with scanned(), calls merge() and looks at the states,
// then often calls purgeDirectory() to see what remains. The same table is filled again for a
// second merge in some tests, so they rely on a merge leaving nothing behind in it.
class MergeTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Taken before the volume is made, so the counts the tests compare include the volume and
        // its root, 2 records in all.
        baseline = liveRecordCount(); // what tests before this one left behind
        // These tables are globals shared by the tests, so what one test put in would otherwise
        // answer in the next.
        archiveMembers.clear();
        archivesOpened.clear();
        archiveNotes.clear();
        unreadable.clear();
        createVolume("WORK");
        setSubdirPath("\\");
        root = catalog.currentSubdir;
        // Makes the root a stored directory. A change in it then shows as Modified, whereas the
        // untouched root of a new volume ends up as Added.
        root->state = Unchanged;
    }

    // A stored file appended to the subdirectory's chain, Unchanged.
    FileRec* stored(SubdirRec* subdir, std::string_view name, int size = 100,
                    std::uint32_t date = 1000) {
        // Nothing is sorted here: the chain has the order of the calls, and the tests make them in
        // name order. The default size and date equal those of scanned(), so a file given by name
        // alone on both sides counts as unchanged.
        return appendTo(subdir->firstFile, makeFile(name, size, PackedDateTime{date}));
    }
    FileRec* storedMember(FileRec* archive, std::string_view name, int size) {
        return appendTo(archive->firstMember, makeFile(name, size, {}, Unchanged, ZipMember));
    }
    // A record as the drive scan makes it, in the scan's table.
    void scanned(std::string_view name, int size = 100, std::uint32_t date = 1000) {
        fresh.append(makeFile(name, size, PackedDateTime{date}, Added));
    }
    // "NAME:state" for each record of a chain.
    static std::vector<std::string> chain(const FileRec* first) {
        // The states show as numbers: 0 unchanged, 1 modified, 2 added, and 3 for a record that is
        // no longer there and goes at the next purge.
        std::vector<std::string> out;
        for (const FileRec* f = first; f; f = f->next)
            out.push_back(trimmed(f->name.view()) + ":" + std::to_string(f->state));
        return out;
    }
    // The scanned records merged into the directory at path, the members read by the fake.
    void merge() { mergeDirectory(path, fresh, subdirs, fakeArchiveReader); }

    SubdirRec* root = nullptr;
    std::size_t baseline = 0;
    std::string path = "\\";
    FileTable fresh;
    SubdirIndex subdirs;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(MergeTest, StoredAandCAgainstScannedBCDMarksAndPurges) {
    stored(root, "A");
    FileRec* c = stored(root, "C");
    c->description = description("kept");
    // The scan comes in reverse order, yet the result must be in name order. A is missing from the
    // scan and gets 3, B and D are new and get 2, and C is the same on both sides and stays 0. The
    // purge then takes A out and sets the others to 0.
    scanned("D");
    scanned("C");
    scanned("B");
    merge();
    EXPECT_EQ(catalog.currentSubdir, root);
    EXPECT_EQ(chain(root->firstFile), (Names{"A:3", "B:2", "C:0", "D:2"}));
    EXPECT_EQ(root->state, Modified);
    purgeDirectory();
    EXPECT_EQ(chain(root->firstFile), (Names{"B:0", "C:0", "D:0"}));
    EXPECT_EQ(root->firstFile->next, c) << "C stays the stored record";
    EXPECT_EQ(c->description->text.view(), "kept");
}

TEST_F(MergeTest, ChangedSizeKeepsDescriptionKeywordsAndMergesMembersAnew) {
    FileRec* zip = stored(root, "WORK.ZIP", 500, 7);
    zip->description = description("the work");
    zip->keywords = newKeywordRec();
    zip->keywords->text = padded<10>("JOB");
    FileRec* kept = storedMember(zip, "KEEP.TXT", 10);
    kept->description = description("member text");
    storedMember(zip, "OLD.TXT", 20);
    // Against the stored KEEP.TXT and OLD.TXT this list gives all three outcomes: KEEP.TXT has the
    // same size and stays 0, NEW.TXT is added with 2, and OLD.TXT is missing and gets 3. The
    // archive is read at all because its size and date differ, 600 and 9 against 500 and 7.
    archiveMembers["WORK.ZIP"] = {{"KEEP.TXT", 10}, {"NEW.TXT", 30}};
    scanned("WORK.ZIP", 600, 9);
    merge();
    EXPECT_EQ(root->firstFile, zip);
    EXPECT_EQ(zip->state, Modified);
    EXPECT_EQ(zip->size, 600);
    EXPECT_EQ(zip->dateTime, PackedDateTime{9});
    EXPECT_EQ(zip->description->text.view(), "the work");
    EXPECT_EQ(zip->keywords->text.view(), "JOB       ");
    EXPECT_EQ(chain(zip->firstMember), (Names{"KEEP.TXT:0", "NEW.TXT:2", "OLD.TXT:3"}));
    // The stored member has to stay in the chain, not its newly read twin, or its description
    // would be lost with it.
    EXPECT_EQ(zip->firstMember, kept);
    EXPECT_EQ(root->state, Modified);
    purgeDirectory();
    EXPECT_EQ(chain(zip->firstMember), (Names{"KEEP.TXT:0", "NEW.TXT:0"}));
    EXPECT_EQ(kept->description->text.view(), "member text");
    EXPECT_EQ(zip->state, Unchanged);
}

TEST_F(MergeTest, TheRootOfANewVolumeTakesOverTheMarker) {
    createVolume("FRESH");
    // A new volume already has one subdirectory record, whose path and state this test leaves as
    // they are. The merge of "\" must fill that record; adding another would leave an unused one
    // at the head of the chain.
    SubdirRec* marker = catalog.currentVolume->firstSubdir;
    archiveMembers["PACK.ZIP"] = {{"IN.TXT", 1}};
    scanned("PACK.ZIP");
    scanned("A.TXT");
    merge();
    EXPECT_EQ(catalog.currentVolume->firstSubdir, marker);
    EXPECT_EQ(marker->next, nullptr);
    EXPECT_EQ(fullPath(*marker), "\\");
    EXPECT_EQ(marker->state, Added);
    EXPECT_EQ(chain(marker->firstFile), (Names{"A.TXT:2", "PACK.ZIP:2"}));
    EXPECT_EQ(chain(marker->firstFile->next->firstMember), (Names{"IN.TXT:2"}));
}

TEST_F(MergeTest, UnchangedDirectoryStaysUnchangedAndOpensNoArchive) {
    FileRec* zip = stored(root, "A.ZIP");
    storedMember(zip, "M.TXT", 5);
    stored(root, "B.TXT");
    scanned("B.TXT");
    scanned("A.ZIP");
    merge();
    EXPECT_TRUE(archivesOpened.empty());
    EXPECT_EQ(chain(root->firstFile), (Names{"A.ZIP:0", "B.TXT:0"}));
    EXPECT_EQ(chain(zip->firstMember), (Names{"M.TXT:0"}));
    EXPECT_EQ(root->state, Unchanged);
    // The volume, the root and the three stored records: A.ZIP, its member and B.TXT. Had the two
    // scanned records been kept, the count would be 7.
    EXPECT_EQ(liveRecordCount() - baseline, 1u + 1u + 3u) << "the scanned records were discarded";
}

// Both archives have the same size and date as in the scan, so without the option neither would be
// opened. Reading alone changes no state: SAME.ZIP gives the same member and stays Unchanged,
// while TWO.ZIP gains one, and that makes both it and the root Modified.
TEST_F(MergeTest, AlwaysUpdatingArchivesReadsUnchangedOnesAgain) {
    options.alwaysUpdateArchiveContents = true;
    FileRec* same = stored(root, "SAME.ZIP");
    storedMember(same, "M.TXT", 5);
    FileRec* grew = stored(root, "TWO.ZIP");
    storedMember(grew, "M.TXT", 5);
    archiveMembers["SAME.ZIP"] = {{"M.TXT", 5}};
    archiveMembers["TWO.ZIP"] = {{"M.TXT", 5}, {"N.TXT", 6}};
    scanned("SAME.ZIP");
    scanned("TWO.ZIP");
    merge();
    EXPECT_EQ(archivesOpened, (Names{"SAME.ZIP", "TWO.ZIP"}));
    EXPECT_EQ(same->state, Unchanged);
    EXPECT_EQ(grew->state, Modified);
    EXPECT_EQ(chain(grew->firstMember), (Names{"M.TXT:0", "N.TXT:2"}));
    EXPECT_EQ(root->state, Modified);
}

TEST_F(MergeTest, AnArchiveNoLongerReadLosesItsMembers) {
    FileRec* zip = stored(root, "A.ZIP", 10);
    storedMember(zip, "M.TXT", 5);
    storedMember(zip, "N.TXT", 5);
    // The size differs by one so that the archive is read. The fake has no members for it and
    // reports success, which is why both stored members are marked 3.
    scanned("A.ZIP", 11);
    merge();
    EXPECT_EQ(chain(zip->firstMember), (Names{"M.TXT:3", "N.TXT:3"}));
    purgeDirectory();
    EXPECT_EQ(zip->firstMember, nullptr);
    EXPECT_EQ(zip->state, Unchanged);
}

// Changed or always read again, an archive that cannot be opened keeps its stored date, size
// and members, to be read next time; a new one is added without members.
TEST_F(MergeTest, AnArchiveThatCannotBeOpenedKeepsWhatTheCatalogueHolds) {
    // The two rounds are the two reasons to read a stored archive again. In the first its size and
    // date differ, 11 and 8 against 10 and 7; in the second they are equal and the option asks for
    // it.
    for (bool always : {false, true}) {
        SCOPED_TRACE(always);
        options.alwaysUpdateArchiveContents = always;
        // Takes out what the round before left in the root. The chain moves on before the record
        // is freed, since its next link cannot be read afterwards.
        while (FileRec* f = root->firstFile) {
            root->firstFile = f->next;
            freeFile(f);
        }
        FileRec* zip = stored(root, "A.ZIP", 10, 7);
        storedMember(zip, "M.TXT", 5);
        storedMember(zip, "N.TXT", 5);
        unreadable = {"A.ZIP", "B.ZIP"};
        scanned("A.ZIP", always ? 10 : 11, always ? 7 : 8);
        scanned("B.ZIP", 3);
        merge();
        // A.ZIP shows 0 even in the round where the scan found another size. Taking over the new
        // size and date here would make the next scan find no difference, and the archive would
        // not be tried again.
        EXPECT_EQ(chain(root->firstFile), (Names{"A.ZIP:0", "B.ZIP:2"}));
        EXPECT_EQ(zip->size, 10);
        EXPECT_EQ(zip->dateTime, PackedDateTime{7});
        purgeDirectory();
        EXPECT_EQ(chain(zip->firstMember), (Names{"M.TXT:0", "N.TXT:0"}));
        EXPECT_EQ(root->firstFile->next->firstMember, nullptr);
    }
}

TEST_F(MergeTest, ANewDirectoryIsAddedAtTheEndWithItsArchivesRead) {
    SubdirRec* other = nullptr;
    // With "\ZZ\" stored first, "\AA\" would come before it if subdirectories were sorted by name.
    // The test wants it after, where a new one is appended.
    createSubdir(root->next, "\\ZZ\\");
    other = catalog.currentSubdir;
    archiveMembers["X.ZIP"] = {{"A.TXT", 1}, {"B.TXT", 2}};
    path = "\\AA\\";
    scanned("X.ZIP");
    merge();
    SubdirRec* added = catalog.currentSubdir;
    EXPECT_EQ(other->next, added);
    EXPECT_EQ(fullPath(*added), "\\AA\\");
    EXPECT_EQ(added->state, Added);
    EXPECT_EQ(chain(added->firstFile), (Names{"X.ZIP:2"}));
    EXPECT_EQ(chain(added->firstFile->firstMember), (Names{"A.TXT:2", "B.TXT:2"}));

    // Read again in the same walk: found at the end of the unsorted chain.
    scanned("X.ZIP");
    // Goes through the same index as the first merge, so the index must know the directory that
    // merge added. Otherwise a second "\AA\" would follow, and added->next would not be null.
    merge();
    EXPECT_EQ(catalog.currentSubdir, added);
    EXPECT_EQ(added->next, nullptr);
}

TEST_F(MergeTest, EqualPathsFindTheFirstInChainOrder) {
    createSubdir(root->next, "\\DUP\\");
    SubdirRec* first = catalog.currentSubdir;
    // Two subdirectories with the same path can stand in one catalogue. The files must go to the
    // one nearer the head of the chain, whatever the index does with the second.
    createSubdir(first->next, "\\DUP\\");
    path = "\\DUP\\";
    scanned("F.TXT");
    merge();
    EXPECT_EQ(catalog.currentSubdir, first);
    EXPECT_EQ(chain(first->firstFile), (Names{"F.TXT:2"}));
}

TEST_F(MergeTest, AnEmptyScanMarksEverythingDeletedAndThePurgeEmptiesIt) {
    FileRec* zip = stored(root, "A.ZIP");
    storedMember(zip, "M.TXT", 5);
    stored(root, "B.TXT");
    // Nothing was scanned, so the table is empty. An empty directory is a valid result and not a
    // reason to skip the merge: the files get 3, and so does the member inside the archive.
    merge();
    EXPECT_EQ(chain(root->firstFile), (Names{"A.ZIP:3", "B.TXT:3"}));
    EXPECT_EQ(chain(zip->firstMember), (Names{"M.TXT:3"}));
    purgeDirectory();
    EXPECT_EQ(root->firstFile, nullptr);
    EXPECT_EQ(liveRecordCount() - baseline, 2u) << "only the volume and its root are left";
}

TEST_F(MergeTest, AFileIsModifiedWhenItsDateOrItsSizeDiffers) {
    struct Case {
        int size;
        std::uint32_t date;
        ChangeState state;
    };
    // The first case equals the defaults of stored(). The others differ by one in the size or in
    // the date, and either is enough, whichever way the date moves.
    const Case cases[] = {{100, 1000, Unchanged}, {101, 1000, Modified}, {100, 1001, Modified}};
    for (const Case& c : cases) {
        FileRec* f = stored(root, "F.TXT");
        // The case before may have left the root Modified, which would hide whether this one
        // changes it.
        root->state = Unchanged;
        scanned("F.TXT", c.size, c.date);
        merge();
        EXPECT_EQ(root->firstFile, f);
        EXPECT_EQ(f->state, c.state) << c.size << " " << c.date;
        EXPECT_EQ(f->size, c.size);
        EXPECT_EQ(f->dateTime, PackedDateTime{c.date});
        EXPECT_EQ(root->state, c.state) << c.size << " " << c.date;
        purgeDirectory();
        // The chain is cut before the record is freed, so the next case starts with an empty root
        // and not with a link to freed memory.
        root->firstFile = nullptr;
        freeFile(f);
    }
}

TEST_F(MergeTest, DescriptionsFromInsideAnArchiveFillOnlyWhatHasNone) {
    FileRec* bare = stored(root, "BARE.ZIP", 10);
    FileRec* described = stored(root, "OWN.ZIP", 10);
    described->description = description("my own words");
    archiveNotes["BARE.ZIP"] = "comment of bare";
    archiveNotes["OWN.ZIP"] = "comment of own";
    // Size 11 against 10 makes the merge read both archives, and the fake gives each a comment.
    // BARE.ZIP takes its comment over, while OWN.ZIP keeps its own words and gets no second line.
    scanned("BARE.ZIP", 11);
    scanned("OWN.ZIP", 11);
    merge();
    ASSERT_TRUE(bare->description);
    EXPECT_EQ(bare->description->text.view(), "comment of bare");
    EXPECT_EQ(described->description->text.view(), "my own words");
    EXPECT_EQ(described->description->next, nullptr);
    purgeDirectory();
    // The volume, the root, two files and one description line for each file make 6. The comment
    // of OWN.ZIP would be a seventh if it were merely dropped.
    EXPECT_EQ(liveRecordCount() - baseline, 1u + 1u + 2u + 2u)
        << "the archive's unused comment was freed";
}

TEST_F(MergeTest, AMemberThatGainsADescriptionIsModified) {
    // The scanned archive equals the stored one, so it is this option that gets it read and lets
    // the notes reach the members.
    options.alwaysUpdateArchiveContents = true;
    FileRec* zip = stored(root, "A.ZIP");
    FileRec* bare = storedMember(zip, "BARE.TXT", 5);
    FileRec* own = storedMember(zip, "OWN.TXT", 5);
    own->description = description("mine");
    archiveMembers["A.ZIP"] = {{"BARE.TXT", 5}, {"OWN.TXT", 5}};
    archiveNotes["A.ZIP/BARE.TXT"] = "note for bare";
    archiveNotes["A.ZIP/OWN.TXT"] = "note for own";
    scanned("A.ZIP");
    merge();
    // The sizes are equal, so the new description alone makes BARE.TXT modified. OWN.TXT has one
    // already and stays 0. The change is passed up from the member to the archive and on to the
    // root.
    EXPECT_EQ(chain(zip->firstMember), (Names{"BARE.TXT:1", "OWN.TXT:0"}));
    ASSERT_TRUE(bare->description);
    EXPECT_EQ(bare->description->text.view(), "note for bare");
    EXPECT_EQ(own->description->text.view(), "mine");
    EXPECT_EQ(zip->state, Modified) << "a member changed";
    EXPECT_EQ(root->state, Modified);
}

} // namespace velkor
