// Creating and freeing catalogue records, and their effects on the cursors.
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog.h"
#include "support/program_test.h"

namespace {

class RecordOperationsTest : public ProgramTest {};

FileRec* addFile(SubdirRec* subdir, std::string_view name) {
    FileRec* file = newFileRec();
    file->name = padded<12>(name);
    file->next = subdir->firstFile;
    subdir->firstFile = file;
    return file;
}

TEST_F(RecordOperationsTest, CreateVolumeLeavesOnlyTheMarkerSubdirectoryAdded) {
    createVolume("WORK");
    ASSERT_EQ(catalog.volumeTable.count(), 1);
    VolumeRec* volume = catalog.volumeTable[1];
    EXPECT_EQ(catalog.currentVolume, volume);
    EXPECT_EQ(volume->name.str(), "WORK       ");
    EXPECT_EQ(volume->usedBytes, 0);
    EXPECT_EQ(volume->freeBytes, 0);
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
    EXPECT_TRUE(catalogHoldsVolumes());
}

TEST_F(RecordOperationsTest, EmptyCatalogFreesEveryRecord) {
    createVolume("A");
    addFile(catalog.currentSubdir, "X.ZIP");
    emptyCatalog();
    EXPECT_FALSE(catalogHoldsVolumes());
    EXPECT_EQ(liveRecordCount(), 0u);
    EXPECT_EQ(catalog.currentVolume, nullptr);
    EXPECT_EQ(catalog.currentSubdir, nullptr);
}

} // namespace
