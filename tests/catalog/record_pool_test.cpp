// The record pools: fresh records, reuse of released blocks, alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "catalog/catalog.h"
#include "support/program_test.h"

namespace velkor {

namespace {

class RecordPoolTest : public ProgramTest {};

template <typename Rec> bool pointerAligned(const Rec* rec) {
    return reinterpret_cast<std::uintptr_t>(rec) % alignof(void*) == 0;
}

TEST_F(RecordPoolTest, AReleasedBlockComesBackWithEveryFieldAtItsDefault) {
    FileRec* file = newFileRec();
    file->name = padded<12>("USED.TXT");
    file->size = 77;
    file->state = Deleted;
    file->memberKind = LzhMember;
    file->volumeIndex = 5;
    releaseRecord(file);
    FileRec* again = newFileRec();
    EXPECT_EQ(again, file); // the free list hands out the last released block first
    EXPECT_TRUE(again->name.empty());
    EXPECT_EQ(again->size, 0);
    EXPECT_EQ(again->state, Unchanged);
    EXPECT_EQ(again->memberKind, NotMember);
    EXPECT_EQ(again->volumeIndex, 0);
    EXPECT_EQ(again->next, nullptr);
    releaseRecord(again);
}

TEST_F(RecordPoolTest, BlocksOfOddSizedRecordsStayAligned) {
    // PathTail and KeywordRec are not a multiple of a pointer's size; released blocks carry
    // the free list, so every block must be able to hold a pointer.
    std::vector<PathTail*> tails;
    std::vector<KeywordRec*> words;
    for (int k = 0; k < 3000; ++k) {
        tails.push_back(newPathTail());
        words.push_back(newKeywordRec());
    }
    for (std::size_t k = 0; k < tails.size(); k += 2) {
        releaseRecord(tails[k]);
        releaseRecord(words[k]);
    }
    for (std::size_t k = 0; k < tails.size(); k += 2) {
        tails[k] = newPathTail();
        words[k] = newKeywordRec();
    }
    for (std::size_t k = 0; k < tails.size(); ++k) {
        EXPECT_TRUE(pointerAligned(tails[k])) << k;
        EXPECT_TRUE(pointerAligned(words[k])) << k;
    }
    for (std::size_t k = 0; k < tails.size(); ++k) {
        releaseRecord(tails[k]);
        releaseRecord(words[k]);
    }
}

TEST_F(RecordPoolTest, LiveCountFollowsTakingAndReleasing) {
    const std::size_t before = liveRecordCount();
    VolumeRec* volume = newVolumeRec();
    SubdirRec* subdir = newSubdirRec();
    DescLine* line = newDescLine();
    EXPECT_EQ(liveRecordCount(), before + 3);
    releaseRecord(volume);
    releaseRecord(subdir);
    releaseRecord(line);
    releaseRecord(static_cast<FileRec*>(nullptr)); // ignored
    EXPECT_EQ(liveRecordCount(), before);
}

} // namespace

} // namespace velkor
