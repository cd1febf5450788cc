// Creating and freeing catalogue records, and their effects on the cursors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/keys.h"
#include "catalog/catalog.h"
#include "support/catalog_builder.h"
#include "support/program_test.h"
#include "ui/dates.h"

namespace velkor {

namespace {

// Builds small catalogues, frees parts of them and checks both the cursors in catalog and the
// number of live records. createVolume and createSubdir leave the new record as the current one,
// and setSubdirPath, freeSubdir, freeChains and freeMember take no record but work on the cursors,
// so these must be right before each call. Most tests note liveRecordCount first and then expect
// an exact difference, which exposes a record that leaked or was freed twice.
class RecordOperationsTest : public ProgramTest {};

// A new file at the front of the subdirectory's chain: constant time for the long chains.
FileRec* frontFile(SubdirRec* subdir, std::string_view name) {
    return pushFront(subdir->firstFile, makeFile(name));
}

FileRec* frontMember(FileRec* archive, std::string_view name) {
    return pushFront(archive->firstMember, makeFile(name, 0, {}, Unchanged, ZipMember));
}

// A description of n lines and a keyword chain of n keywords on a record.
template <typename Rec> void addChains(Rec* rec, int n) {
    // Each turn puts one line and one keyword at the front of their chains, so n adds 2n live
    // records.
    for (int k = 0; k < n; ++k) {
        DescLine* line = newDescLine();
        line->next = rec->description;
        rec->description = line;
        KeywordRec* word = newKeywordRec();
        word->next = rec->keywords;
        rec->keywords = word;
    }
}

TEST_F(RecordOperationsTest, CreateVolumeLeavesOnlyTheMarkerSubdirectoryAdded) {
    createVolume("WORK");
    // Stops the test here if the table is empty, since the next line reads entry 1.
    ASSERT_EQ(catalog.volumeTable.count(), 1);
    VolumeRec* volume = catalog.volumeTable[1];
    EXPECT_EQ(catalog.currentVolume, volume);
    EXPECT_EQ(volume->name.str(), "WORK       ");
    EXPECT_EQ(volume->usedBytes, 0);
    EXPECT_EQ(volume->freeBytes, 0);
    EXPECT_EQ(volume->lastUpdated, nowPacked());
    EXPECT_EQ(volume->description, nullptr);
    EXPECT_EQ(volume->keywords, nullptr);
    SubdirRec* marker = volume->firstSubdir;
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(catalog.currentSubdir, marker);
    EXPECT_EQ(fullPath(*marker), "New-volume-marker");
    EXPECT_EQ(marker->state, Added);
    EXPECT_EQ(marker->next, nullptr);
    EXPECT_EQ(marker->firstFile, nullptr);
    EXPECT_EQ(marker->pathTail, nullptr);
    EXPECT_EQ(marker->description, nullptr);
    EXPECT_EQ(marker->keywords, nullptr);
    EXPECT_TRUE(catalogHoldsVolumes());
}

TEST_F(RecordOperationsTest, CreateVolumeAppendsAndCutsLongLabels) {
    createVolume("FIRST");
    // The label is cut after 11 characters, which here happens to fall at the end of LONG.
    createVolume("A VERY LONG LABEL");
    ASSERT_EQ(catalog.volumeTable.count(), 2);
    EXPECT_EQ(catalog.volumeTable[2]->name.str(), "A VERY LONG");
    EXPECT_EQ(catalog.currentVolume, catalog.volumeTable[2]);
    // The label as read from the drive finds the stored, padded name.
    EXPECT_EQ(compareNames(catalog.volumeTable[1]->name, padded<11>("FIRST")),
              std::strong_ordering::equal);
}

TEST_F(RecordOperationsTest, PathTailsByLength) {
    struct Case {
        std::size_t length;
        bool tail;
        std::size_t tailLength;
    };
    // The head takes 23 characters and the tail up to 44, together 67. A path of 24 leaves one for
    // the tail, and of 80 characters the last 13 are dropped.
    const std::vector<Case> cases = {
        {1, false, 0}, {23, false, 0}, {24, true, 1}, {67, true, 44}, {80, true, 44}};
    createVolume("V");
    for (const auto& c : cases) {
        std::string path;
        for (std::size_t k = 0; k < c.length; ++k)
            path += static_cast<char>('A' + k % 26);
        // Works on the current subdirectory, the same marker record in every case, so each path
        // replaces the one before.
        setSubdirPath(path);
        SubdirRec* subdir = catalog.currentSubdir;
        EXPECT_EQ(subdir->pathHead.str(), path.substr(0, 23)) << c.length;
        ASSERT_EQ(subdir->pathTail != nullptr, c.tail) << c.length;
        if (c.tail) {
            EXPECT_EQ(subdir->pathTail->text.size(), c.tailLength) << c.length;
        }
        EXPECT_EQ(fullPath(*subdir), path.substr(0, 67)) << c.length;
    }
}

TEST_F(RecordOperationsTest, ShorteningAPathFreesItsTail) {
    createVolume("V");
    // The marker's own path is short enough for the head, so this count includes no tail.
    const std::size_t base = liveRecordCount();
    setSubdirPath("\\A-RATHER-LONG-DIRECTORY\\WITH\\A\\TAIL\\");
    EXPECT_EQ(liveRecordCount(), base + 1);
    // 26 characters long, so 3 of them need a tail again.
    setSubdirPath("\\SHORT\\AND\\LONGER-THAN-23\\");
    EXPECT_EQ(liveRecordCount(), base + 1); // the old tail went, a new one came
    setSubdirPath("\\SHORT\\");
    EXPECT_EQ(catalog.currentSubdir->pathTail, nullptr);
    EXPECT_EQ(liveRecordCount(), base);
    EXPECT_EQ(fullPath(*catalog.currentSubdir), "\\SHORT\\");
}

TEST_F(RecordOperationsTest, CreateSubdirLinksOnlyWithAPath) {
    createVolume("V");
    SubdirRec* marker = catalog.currentSubdir;
    // The link is passed by reference: a record created with a path is stored in marker->next
    // itself.
    createSubdir(marker->next, "\\DOS\\");
    SubdirRec* dos = catalog.currentSubdir;
    EXPECT_EQ(marker->next, dos);
    EXPECT_EQ(dos->state, Added);
    EXPECT_EQ(fullPath(*dos), "\\DOS\\");

    createSubdir(dos->next, "");
    SubdirRec* scratch = catalog.currentSubdir;
    EXPECT_NE(scratch, dos);
    EXPECT_EQ(dos->next, nullptr); // a scratch record no chain holds
    EXPECT_EQ(scratch->pathHead.size(), 0u);
    // No chain leads to the scratch record, so it has to be freed through the cursor while that
    // still points to it.
    freeSubdir();
    EXPECT_EQ(catalog.currentSubdir, nullptr);
}

TEST_F(RecordOperationsTest, DeleteVolumeTwoOfThreeKeepsTheOrder) {
    createVolume("ONE");
    createVolume("TWO");
    // Kept because createSubdir below moves the cursor to the new subdirectory.
    SubdirRec* root = catalog.currentSubdir;
    FileRec* archive = frontFile(root, "A.ZIP");
    frontMember(archive, "M1");
    addChains(archive, 3);
    // TWO is still the current volume here; THREE is created only later.
    addChains(catalog.currentVolume, 2);
    createSubdir(root->next, "\\SUB\\AND\\A\\PATH\\LONGER\\THAN\\23\\");
    createVolume("THREE");
    VolumeRec* one = catalog.volumeTable[1];
    VolumeRec* three = catalog.volumeTable[3];
    const std::size_t base = liveRecordCount();

    deleteVolume(2);
    ASSERT_EQ(catalog.volumeTable.count(), 2);
    EXPECT_EQ(catalog.volumeTable[1], one);
    EXPECT_EQ(catalog.volumeTable[2], three);
    // volume, 2 subdirs, 1 tail, file, member, 3+3 file chains, 2+2 volume chains
    EXPECT_EQ(liveRecordCount(), base - 16);
    // THREE was current and survives, yet the cursor is expected to be cleared.
    EXPECT_EQ(catalog.currentVolume, nullptr);
}

TEST_F(RecordOperationsTest, FreeingClearsCursorsThatNamedFreedRecords) {
    createVolume("V");
    FileRec* archive = frontFile(catalog.currentSubdir, "A.ZIP");
    FileRec* member = frontMember(archive, "M");
    addChains(member, 2);
    FileRec* other = frontFile(catalog.currentSubdir, "B");
    const std::size_t base = liveRecordCount();

    catalog.currentKeyword = member->keywords;
    catalog.currentDescLine = member->description;
    freeChains();
    // The test clears these links itself, as they would otherwise still point to freed records
    // when freeFile below goes through the archive's member.
    member->keywords = nullptr;
    member->description = nullptr;
    EXPECT_EQ(catalog.currentKeyword, nullptr);
    EXPECT_EQ(catalog.currentDescLine, nullptr);
    // Two keywords and two description lines.
    EXPECT_EQ(liveRecordCount(), base - 4);

    catalog.currentFile = archive;
    catalog.currentMember = member;
    // B was pushed in front of A.ZIP, so its next link is the one that leads to the archive.
    other->next = nullptr; // unlink the archive before freeing it
    catalog.currentSubdir->firstFile = other;
    freeFile(archive);
    EXPECT_EQ(catalog.currentFile, nullptr);
    EXPECT_EQ(catalog.currentMember, nullptr);
    // The four chain records from before, plus the archive and its member.
    EXPECT_EQ(liveRecordCount(), base - 6);
}

TEST_F(RecordOperationsTest, FreeMemberFreesItsChains) {
    FileRec* member = newFileRec();
    addChains(member, 3);
    // Counted after the chains are built, so the member, its 3 lines and its 3 keywords make the 7
    // below.
    const std::size_t base = liveRecordCount();
    catalog.currentMember = member;
    freeMember();
    EXPECT_EQ(liveRecordCount(), base - 7);
    EXPECT_EQ(catalog.currentMember, nullptr);
}

TEST_F(RecordOperationsTest, FreesAMillionRecordChainWithoutRecursion) {
    const std::size_t before = liveRecordCount();
    createVolume("BIG");
    SubdirRec* subdir = catalog.currentSubdir;
    FileRec* archive = frontFile(subdir, "HUGE.ZIP");
    // Half a million files and as many members. A freeing routine that called itself once per
    // record would need a stack frame for each and could run out of stack.
    for (int k = 0; k < 500000; ++k) {
        frontFile(subdir, "F");
        frontMember(archive, "M");
    }
    addChains(archive, 100000);
    emptyCatalog();
    EXPECT_EQ(liveRecordCount(), before);
}

TEST_F(RecordOperationsTest, EmptyCatalogResetsEverything) {
    const std::size_t before = liveRecordCount();
    createVolume("A");
    frontFile(catalog.currentSubdir, "X.ZIP");
    // Puts a pointer to the file into the table, so that emptying the catalogue has a stale entry
    // to remove.
    fillFileTable(catalog.currentSubdir->firstFile);
    catalog.namesNeedResort = true;
    catalog.showingFindResults = true;
    emptyCatalog();
    EXPECT_FALSE(catalogHoldsVolumes());
    EXPECT_EQ(liveRecordCount(), before);
    EXPECT_EQ(catalog.fileTable.count(), 0);
    EXPECT_EQ(catalog.currentVolume, nullptr);
    EXPECT_EQ(catalog.currentSubdir, nullptr);
    EXPECT_FALSE(catalog.namesNeedResort);
    EXPECT_FALSE(catalog.showingFindResults);
}

TEST_F(RecordOperationsTest, RunningOutOfRecordMemoryIsFatal) {
    std::vector<FileRec*> made;
    bool shown = false;
    // Reads all 25 rows whenever a tone is about to sound, because the message may be gone by the
    // time the exception arrives. Once found, shown stays true.
    sound().beforeTone = [&](int) {
        for (int row = 1; row <= 25; ++row)
            shown =
                shown || screenRow(row).find("Not enough memory available") != std::string::npos;
    };
    // Only one byte above what the pools hold now, so the next time they grow they pass the limit.
    // Blocks already in the pools can still be handed out first.
    setRecordMemoryLimit(recordPoolBytes() + 1);
    term().key(KeyEnter); // the message stays until a key
    bool ended = false;
    try {
        // The count is only an upper bound that ends the test if the limit is never noticed.
        for (int k = 0; k < 10000000; ++k)
            made.push_back(newFileRec());
    } catch (const ProgramEnded& e) {
        ended = true;
        EXPECT_EQ(e.code, 1);
    }
    // Reset outside the try block, so that it happens whether or not the program ended.
    setRecordMemoryLimit(0);
    for (FileRec* rec : made)
        releaseRecord(rec);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(shown);
}

TEST_F(RecordOperationsTest, IdlePoolsGiveTheirMemoryBack) {
    // Records left by an earlier test would keep their pools in use, and the zero expected below
    // could not be reached.
    if (liveRecordCount() != 0)
        GTEST_SKIP() << "another test left records behind";
    createVolume("V");
    EXPECT_GT(recordPoolBytes(), 0u);
    emptyCatalog();
    EXPECT_EQ(recordPoolBytes(), 0u);
}

TEST(RecordLayout, FileRecordsFitInSixtyFourBytes) {
    EXPECT_LE(sizeof(FileRec), 64u);
}

} // namespace

} // namespace velkor
