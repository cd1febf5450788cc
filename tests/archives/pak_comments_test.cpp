// PAK comment records find their member in constant time: the reading of a directory with
// many members and many comment records grows with its size alone.
#include <string>
#include <vector>

#include "archives/archive_builders.h"
#include "archives/archive_frame.h"
#include "archives/archive_readers.h"
#include "archives/archive_test_support.h"
#include "base/options.h"

namespace velkor {

namespace {

// A PAK of members empty members and records comment records spread over all of them.
std::string pakWithComments(unsigned members, unsigned records) {
    std::vector<ArcEntry> entries;
    for (unsigned i = 0; i < members; ++i)
        entries.emplace_back("M" + std::to_string(i) + ".TXT", "");
    std::string bytes = arcArchive(entries);
    for (unsigned r = 0; r < records; ++r)
        bytes += pakRecord(1, r * 7919 % members + 1, "note " + std::to_string(r % 1000));
    return bytes + pakRecord(0, 0, "");
}

class PakCommentsTest : public ArchiveTest {
  protected:
    // The steps the reader took for the directory, its members and their descriptions checked.
    std::int64_t stepsFor(unsigned memberCount, unsigned records) {
        std::string bytes = pakWithComments(memberCount, records);
        MemoryByteSource source(bytes);
        FileRec* pak = newFileRec();
        pak->name = padded<12>("NOTES.PAK");
        pak->size = static_cast<std::int32_t>(bytes.size());
        ArchiveReading in(source, *pak);
        readArcDirectory(in, PakMember);
        EXPECT_FALSE(in.failed());
        std::vector<FileRec*> read = members(*pak);
        EXPECT_EQ(read.size(), memberCount);
        if (!read.empty()) {
            EXPECT_NE(read.back()->description, nullptr);
        }
        std::int64_t steps = in.steps();
        freeFile(pak);
        return steps;
    }
};

} // namespace

TEST_F(PakCommentsTest, TheReadingGrowsLinearlyWithMembersAndCommentRecords) {
    options.readArchiveDescriptions = true;
    const std::int64_t small = stepsFor(2000, 8000);
    const std::int64_t large = stepsFor(8000, 32000);
    // A few steps per header and per record; four times the directory, four times the work.
    EXPECT_LE(small, 6 * (2000 + 8000));
    EXPECT_LE(large, 4 * small + 100) << "small " << small << ", large " << large;
}

} // namespace velkor
