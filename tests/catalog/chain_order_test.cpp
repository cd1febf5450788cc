// Relinking chains in name order through the working tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "support/catalog_builder.h"
#include "support/program_test.h"

namespace velkor {

namespace {

// The tests build chains by hand, run the sorting functions on the global catalogue, and then
// check either the names or the record pointers along the next links. Pointers are the stronger
// check, since they show that the records themselves were relinked.
class ChainOrderTest : public ProgramTest {
  protected:
    static std::vector<std::string> names(const FileRec* head) {
        std::vector<std::string> out;
        for (; head; head = head->next) {
            // Names come out padded with blanks, so the cut at the first blank gives "B" for "B
            // ". A name that fills its field has no blank: find returns npos and substr keeps the
            // whole name.
            std::string name = head->name.str();
            out.push_back(name.substr(0, name.find(' ')));
        }
        return out;
    }
};

TEST_F(ChainOrderTest, FillFileTableListsTheChainInOrder) {
    FileRec* head = fileChain({"B", "A", "C"});
    fillFileTable(head);
    ASSERT_EQ(catalog.fileTable.count(), 3);
    // The table counts from 1, so with three files the head is at 1 and the tail at 3.
    EXPECT_EQ(catalog.fileTable[1], head);
    EXPECT_EQ(catalog.fileTable[3], head->next->next);
    // A null head must empty the table, not leave the last chain's entries in it.
    fillFileTable(nullptr);
    EXPECT_EQ(catalog.fileTable.count(), 0);
    // Freed from the tail back, because each expression still reads next from the records before
    // it.
    freeFile(head->next->next);
    freeFile(head->next);
    freeFile(head);
}

TEST_F(ChainOrderTest, ResortFilesSortsFilesAndEveryMemberChain) {
    createVolume("V");
    SubdirRec* subdir = catalog.currentSubdir;
    subdir->firstFile = fileChain({"README.TXT", "B.ZIP", "README", "A.ARC"});
    FileRec* zip = subdir->firstFile->next;
    zip->firstMember = fileChain({"Z", "_A", "Y", "ZZ"}, ZipMember);
    // Taken before the sort, while the links still have the order given above: zip is second,
    // README third and A.ARC fourth.
    FileRec* arc = zip->next->next;
    arc->firstMember = fileChain({"ONLY"}, ArcMember);
    // Both are set beforehand so that the checks at the end can see resortFiles clear them.
    catalog.namesNeedResort = true;
    catalog.currentFile = zip;

    resortFiles();
    EXPECT_EQ(names(subdir->firstFile),
              (std::vector<std::string>{"A.ARC", "B.ZIP", "README", "README.TXT"}));
    // The underscore (0x5f) comes after Z (0x5a) in ASCII, so "_A" is last.
    EXPECT_EQ(names(zip->firstMember), (std::vector<std::string>{"Y", "Z", "ZZ", "_A"}));
    EXPECT_EQ(names(arc->firstMember), (std::vector<std::string>{"ONLY"}));
    EXPECT_FALSE(catalog.namesNeedResort);
    EXPECT_EQ(catalog.currentFile, nullptr);
}

TEST_F(ChainOrderTest, ResortFilesWithOneFileStillSortsItsMembers) {
    createVolume("V");
    SubdirRec* subdir = catalog.currentSubdir;
    FileRec* only = fileChain({"ONLY.ZIP"});
    subdir->firstFile = only;
    only->firstMember = fileChain({"C", "A", "B"}, ZipMember);
    resortFiles();
    EXPECT_EQ(subdir->firstFile, only);
    EXPECT_EQ(only->next, nullptr);
    EXPECT_EQ(names(only->firstMember), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(ChainOrderTest, SortSubdirsRelinksTheChainByPathHead) {
    VolumeRec* volume = addVolume("V");
    SubdirRec* root = volume->firstSubdir;
    SubdirRec* ab = addSubdir(volume, "\\A\\B\\");
    SubdirRec* abDir = addSubdir(volume, "\\AB\\");
    // Put the root last so the sort has work to do.
    volume->firstSubdir = ab;
    abDir->next = root;
    // The root is now the tail; a link kept from its old place could lead back into the chain.
    root->next = nullptr;

    sortSubdirs();
    ASSERT_EQ(catalog.subdirTable.count(), 3);
    EXPECT_EQ(volume->firstSubdir, root);
    EXPECT_EQ(root->next, abDir);
    // The paths differ first at their third character, where B (0x42) is below the backslash
    // (0x5c), so "\AB\" goes before "\A\B\".
    EXPECT_EQ(abDir->next, ab);
    EXPECT_EQ(ab->next, nullptr);
    EXPECT_EQ(catalog.subdirTable[1], root);
}

TEST_F(ChainOrderTest, SortVolumesOrdersTheWholeTable) {
    createVolume("WORK");
    createVolume("BACKUP");
    createVolume("WORK2");
    createVolume("ARCHIVE");
    sortVolumes();
    std::vector<std::string> order;
    for (VolumeRec* v : catalog.volumeTable)
        order.push_back(v->name.str());
    EXPECT_EQ(order, (std::vector<std::string>{"ARCHIVE    ", "BACKUP     ", "WORK       ",
                                               "WORK2      "}));
}

TEST_F(ChainOrderTest, SortMembersLeavesTheFileTableAlone) {
    FileRec* scanned = fileChain({"X", "Y"});
    // Fills the table with unrelated files, so that a member sort working there would show.
    fillFileTable(scanned);
    FileRec* archive = newFileRec();
    archive->firstMember = fileChain({"D", "B", "C", "A"}, LzhMember);
    sortMembers(*archive);
    EXPECT_EQ(names(archive->firstMember), (std::vector<std::string>{"A", "B", "C", "D"}));
    ASSERT_EQ(catalog.fileTable.count(), 2);
    EXPECT_EQ(catalog.fileTable[1], scanned);
    EXPECT_EQ(catalog.fileTable[2], scanned->next);
    freeFile(archive);
    freeFile(scanned->next);
    freeFile(scanned);
}

TEST_F(ChainOrderTest, SortMembersPlacesEqualNamesAsTheReversedScratchRangeGives) {
    // Three members named A: the first read starts at the last scratch position, so the
    // quicksort meets them in reverse order of reading.
    FileRec* archive = newFileRec();
    archive->firstMember = fileChain({"A", "B", "A", "A"}, ZipMember);
    FileRec* first = archive->firstMember;
    FileRec* third = first->next->next;
    FileRec* fourth = third->next;
    // Scratch: A4 A3 B A1. Pivot A1: i stops at B (3), j stops at 3; exchange B and A1:
    // A4 A3 A1 B; then 1..2 (A4 A3) is sorted.
    sortMembers(*archive);
    std::vector<FileRec*> order;
    for (FileRec* m = archive->firstMember; m; m = m->next)
        order.push_back(m);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], fourth);
    EXPECT_EQ(order[1], third);
    EXPECT_EQ(order[2], first);
    EXPECT_EQ(order[3]->name.str(), "B           ");
    // B pointed to the third member before the sort. If that link stayed, the chain would run in a
    // circle.
    EXPECT_EQ(order[3]->next, nullptr);
    freeFile(archive);
}

} // namespace

} // namespace velkor
