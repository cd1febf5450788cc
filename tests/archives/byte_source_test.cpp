// Archives read from bytes in memory through the reader the drive scan uses, and the byte
// sources themselves: a host file through its read-ahead window delivers what memory does.
#include <filesystem>

#include "archives/archive_test_support.h"
#include "base/options.h"
#include "platform/files/host_file_source.h"
#include "update/archive_members.h"
#include "update/read_directory.h"

namespace velkor {

namespace {

// Checks that an archive lists the same whichever way its bytes arrive, and that the two byte
// sources agree read by read. Each sample is read from memory, through a host file and through the
// drive scan, and the three records are flattened by listing() into lines that compare as a whole.
// The later tests leave the archive readers out and call readAt directly, with positions inside,
// across and beyond the file, and on sources that did not open.
class ByteSourceTest : public ArchiveTest {
  protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        // With descriptions read, listing() compares them too, not just the members.
        options.readArchiveDescriptions = true;
    }

    // Everything the reading gave an archive: its description, then each member.
    static std::vector<std::string> listing(const FileRec& archive) {
        std::vector<std::string> out = descriptionLines(archive);
        for (FileRec* m : members(archive)) {
            out.push_back(m->name.str() + " " + std::to_string(m->size) + " " +
                          describeDateTime(m->dateTime) + " " + std::to_string(m->memberKind));
            for (const std::string& line : descriptionLines(*m))
                out.push_back("  " + line);
        }
        return out;
    }

    // fixture is the path below archives/; name serves both as catalogue name and as the file's
    // name on the drive.
    struct Sample {
        std::string fixture, name;
    };
    void expectSameListings(const std::vector<Sample>& samples);
};

// The bytes of a sample in memory list as the same file does on a drive of the update.
void ByteSourceTest::expectSameListings(const std::vector<Sample>& samples) {
    // Drive C leads to the temporary directory, so the scan of its root finds the files written
    // there below.
    tp->drives.roots['C'] = tempDir();
    for (const Sample& c : samples) {
        SCOPED_TRACE(c.fixture);
        std::string bytes = fileBytes(fixturePath("archives/" + c.fixture));
        ASSERT_FALSE(bytes.empty());
        FileRec& inMemory = readBytes(bytes, c.name);
        // Checked before readHost, which overwrites error with its own result.
        EXPECT_EQ(error, "");
        // Without this, readings that all found nothing would compare as equal.
        EXPECT_FALSE(members(inMemory).empty());

        writeFile(tempDir() + "/" + c.name, bytes);
        FileRec& onDrive = readHost(tempDir() + "/" + c.name, c.name);
        // This record is made outside the fixture's helpers, so the test frees it itself. It needs
        // its name and size set first, as the scan is given only the record, the drive and the
        // directory.
        FileRec* scanned = newFileRec();
        scanned->name = padded<12>(c.name);
        scanned->size = static_cast<std::int32_t>(bytes.size());
        readArchiveOnDrive(*scanned, ScanPosition{'C', "\\"});
        EXPECT_EQ(listing(inMemory), listing(*scanned));
        EXPECT_EQ(listing(inMemory), listing(onDrive));
        freeFile(scanned);
        // Samples can share a name, as the two TEST.ZIP ones do, so each starts without the file
        // of the last.
        std::filesystem::remove(tempDir() + "/" + c.name);
    }
}

TEST_F(ByteSourceTest, AnArchiveInMemoryListsAsTheSameFileOnTheDrive) {
    expectSameListings({
        {"zip/comment.zip", "TEST.ZIP"},
        {"zip/dosstyle.zip", "TEST.ZIP"},
        {"arc/normal.arc", "TEST.ARC"},
        {"lzh/level2.lzh", "TEST.LZH"},
    });
}

TEST_F(ByteSourceTest, AnOtherProjectsSampleInMemoryListsAsTheSameFileOnTheDrive) {
    SKIP_WITHOUT_SHARED_SAMPLES();
    expectSameListings({
        {"pak/public/unarc-rs/license.pak", "TEST.PAK"},
        {"zoo/public/unarc-rs/default.zoo", "TEST.ZOO"},
        {"lbr/public/RomWBW/FCP.LBR", "TEST.LBR"},
    });
}

// Reads in order, after jumps back and forth, longer than the window, across and past the
// end: the file gives what the bytes in memory give.
TEST_F(ByteSourceTest, AHostFileDeliversTheBytesOfMemoryAtEveryOffset) {
    const std::string path = fixturePath("archives/zip/sfx_adjusted.zip");
    const std::string bytes = fileBytes(path);
    ASSERT_GT(bytes.size(), 1024u);
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    // The order matters, because the file source keeps its window from one read to the next. The
    // first three reads follow on (4 + 42 = 46), 600 jumps ahead and 10 goes back; 300 + 512 ends
    // at 812, just where a later read begins.
    struct {
        std::int64_t position;
        std::size_t n;
    } reads[] = {
        {0, 4},          {4, 42},         {46, 30},   {600, 22},     {10, 100},
        {size - 22, 22}, {size - 10, 64}, {size, 1},  {size + 5, 8}, {-1, 4},
        {0, 2000},       {300, 512},      {812, 513}, {0, 0},        {1, 1},
    };
    HostFileSource file;
    ASSERT_TRUE(file.open(path));
    MemoryByteSource memory(bytes);
    EXPECT_EQ(file.size(), size);
    EXPECT_EQ(memory.size(), size);
    for (const auto& r : reads) {
        SCOPED_TRACE(std::to_string(r.position) + "+" + std::to_string(r.n));
        std::string fromFile(r.n, '?');
        std::string fromMemory(r.n, '?');
        std::size_t gotFile = file.readAt(r.position, fromFile.data(), r.n);
        std::size_t gotMemory = memory.readAt(r.position, fromMemory.data(), r.n);
        // A start outside the file gives 0, even for -1, where 4 bytes would reach into it.
        // Otherwise the read is cut at the end: from size - 10, asking for 64 gives 10.
        std::size_t expected =
            r.position < 0 || r.position >= size
                ? 0
                : std::min<std::size_t>(r.n, static_cast<std::size_t>(size - r.position));
        EXPECT_EQ(gotMemory, expected);
        EXPECT_EQ(gotFile, expected);
        // Only the delivered part is compared; what lies behind it in the buffers is not checked.
        EXPECT_EQ(fromFile.substr(0, gotFile), fromMemory.substr(0, gotMemory));
        // Agreement alone could hide an error both sources share, so memory is also held against
        // the original bytes. Reads that deliver nothing are left out, as substr throws for a
        // start beyond the string.
        if (expected > 0) {
            EXPECT_EQ(fromMemory.substr(0, expected),
                      bytes.substr(static_cast<std::size_t>(r.position), expected));
        }
    }
}

TEST_F(ByteSourceTest, OnlyAPlainFileThatIsThereOpens) {
    HostFileSource missing;
    EXPECT_FALSE(missing.open(tempDir() + "/NONE.ZIP"));
    // After a failed open the source acts like an empty one: size 0, and reads deliver nothing.
    EXPECT_EQ(missing.size(), 0);
    char byte = 0;
    EXPECT_EQ(missing.readAt(0, &byte, 1), 0u);
    HostFileSource directory;
    EXPECT_FALSE(directory.open(tempDir()));
    HostFileSource empty;
    writeFile(tempDir() + "/EMPTY.ZIP", "");
    // An empty file does open, so success says nothing about there being bytes to read.
    ASSERT_TRUE(empty.open(tempDir() + "/EMPTY.ZIP"));
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(empty.readAt(0, &byte, 1), 0u);
}

} // namespace

} // namespace velkor
