// Full sizes past 2 GB beside the 32-bit fields of files, members and volumes.
#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "catalog/record_pool.h"
#include "support/catalog_builder.h"
#include "support/program_test.h"

namespace velkor {

namespace {

constexpr std::int64_t FiveGB = 5LL << 30;

class FileSizesTest : public ProgramTest {};

TEST_F(FileSizesTest, TheFieldHoldsTheLimitAndTheFullSizeIsKeptBesideIt) {
    const std::size_t before = wideFileSizeCount();
    FileRec* big = newFileRec();
    setFileSize(*big, FiveGB);
    EXPECT_EQ(big->size, 2147483647);
    EXPECT_EQ(fileSize(*big), FiveGB);
    EXPECT_EQ(wideFileSizeCount(), before + 1);

    // Shrinking below the limit forgets the full size; growing again keeps the new one.
    setFileSize(*big, 1234);
    EXPECT_EQ(big->size, 1234);
    EXPECT_EQ(fileSize(*big), 1234);
    EXPECT_EQ(wideFileSizeCount(), before);
    setFileSize(*big, 2147483647);
    EXPECT_EQ(fileSize(*big), 2147483647);
    EXPECT_EQ(wideFileSizeCount(), before) << "the limit itself fits the field";
    setFileSize(*big, FiveGB + 1);

    FileRec* other = newFileRec();
    copyFileSize(*other, *big);
    EXPECT_EQ(fileSize(*other), FiveGB + 1);
    releaseRecord(big);
    EXPECT_EQ(fileSize(*other), FiveGB + 1) << "each record has its own";
    releaseRecord(other);
    EXPECT_EQ(wideFileSizeCount(), before) << "released records leave nothing behind";
}

TEST_F(FileSizesTest, ARecordWhoseFieldWasSetAloneReadsAsItsField) {
    FileRec* f = newFileRec();
    f->size = 2147483647; // as a reader of the 32-bit field alone leaves it
    EXPECT_EQ(fileSize(*f), 2147483647);
    // A record handed out again after a big one was released starts without a full size.
    setFileSize(*f, FiveGB);
    releaseRecord(f);
    FileRec* again = newFileRec();
    again->size = 2147483647;
    EXPECT_EQ(fileSize(*again), 2147483647);
    releaseRecord(again);
}

TEST_F(FileSizesTest, FreeingAVolumeForgetsTheFullSizesOfItsFilesAndMembers) {
    const std::size_t before = wideFileSizeCount();
    VolumeRec* v = addVolume("WORK");
    FileRec* archive = addFile(v->firstSubdir, "BIG.ZIP", 0);
    setFileSize(*archive, FiveGB);
    setFileSize(*addMember(archive, "MOVIE.MKV", ZipMember, 0), 3 * FiveGB);
    EXPECT_EQ(wideFileSizeCount(), before + 2);
    emptyCatalog();
    EXPECT_EQ(wideFileSizeCount(), before);
}

TEST_F(FileSizesTest, VolumeSpaceInFullAndHeldInTheFields) {
    VolumeRec* v = addVolume("WORK");
    setVolumeSpace(*v, 3 * FiveGB, 1000);
    EXPECT_EQ(v->usedBytes, 2147483647);
    EXPECT_EQ(v->freeBytes, 1000);
    EXPECT_EQ(usedSpace(*v), 3 * FiveGB);
    EXPECT_EQ(freeSpace(*v), 1000);
    // Fields set alone (a volume typed by hand) read as they are.
    v->usedBytes = 77;
    EXPECT_EQ(usedSpace(*v), 77);
    setVolumeSpace(*v, -5, FiveGB);
    EXPECT_EQ(usedSpace(*v), 0);
    EXPECT_EQ(freeSpace(*v), FiveGB);
}

} // namespace

} // namespace velkor
