// The archive readers under the real merge: an archive read again after it changed has its
// members merged, and a member still there keeps its description.
#include <filesystem>

#include "archives/archive_test_support.h"
#include "base/options.h"
#include "support/catalog_builder.h"
#include "update/archive_members.h"
#include "update/merge.h"
#include "update/read_directory.h"

namespace velkor {

namespace {

class MergeMembersTest : public ArchiveTest {
  protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        tp->drives.roots['C'] = tempDir();
        createVolume("WORK");
        setSubdirPath("\\");
        options.readArchiveDescriptions = true;
    }

    // One scan of the root of C: holding TEST.ZIP with the bytes of the sample, merged with
    // the members read as the drive scan reads them.
    FileRec* scanWith(const std::string& sample, std::uint32_t date) {
        std::string path = tempDir() + "/TEST.ZIP";
        std::filesystem::copy_file(fixturePath("archives/zip/" + sample), path,
                                   std::filesystem::copy_options::overwrite_existing);
        FileRec* f = makeFile("TEST.ZIP", static_cast<int>(std::filesystem::file_size(path)),
                              PackedDateTime{date}, Added);
        FileTable fresh;
        fresh.append(f);
        const ScanPosition root{'C', "\\"};
        mergeDirectory(root.path, fresh, subdirs,
                       [&](FileRec& file) { return readArchiveOnDrive(file, root); });
        return catalog.currentSubdir->firstFile;
    }

    SubdirIndex subdirs;

    static std::vector<std::string> memberStates(const FileRec& archive) {
        std::vector<std::string> out;
        for (FileRec* m : members(archive))
            out.push_back(m->name.str() + ":" + std::to_string(m->state));
        return out;
    }
};

TEST_F(MergeMembersTest, AChangedArchiveMergesItsMembersKeepingTheirDescriptions) {
    FileRec* zip = scanWith("comment.zip", 1);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(memberStates(*zip), (std::vector<std::string>{"HELLO.C     :2", "README.TXT  :2"}));
    purgeDirectory();
    ASSERT_EQ(members(*zip).size(), 2u);
    FileRec* hello = members(*zip)[0];
    EXPECT_EQ(descriptionLines(*hello),
              std::vector<std::string>{padded<40>("Member comment for HELLO.C").str()});
    std::vector<std::string> archiveLines = descriptionLines(*zip);
    ASSERT_EQ(archiveLines.size(), 2u);
    EXPECT_EQ(archiveLines[0], "Archive comment line 1  Disk 001 of 003 ");

    // Another size and a third member, no comments any more.
    zip = scanWith("normal.zip", 2);
    EXPECT_EQ(zip->state, Modified);
    EXPECT_EQ(memberStates(*zip),
              (std::vector<std::string>{"HELLO.C     :0", "README.TXT  :0", "SOURCES/VERY:2"}));
    EXPECT_EQ(members(*zip)[0], hello);
    purgeDirectory();
    EXPECT_EQ(descriptionLines(*hello),
              std::vector<std::string>{padded<40>("Member comment for HELLO.C").str()});
    EXPECT_EQ(descriptionLines(*zip), archiveLines);

    // Back to two members: the third is marked Deleted, then removed.
    zip = scanWith("comment.zip", 3);
    EXPECT_EQ(memberStates(*zip),
              (std::vector<std::string>{"HELLO.C     :0", "README.TXT  :0", "SOURCES/VERY:3"}));
    purgeDirectory();
    EXPECT_EQ(memberStates(*zip), (std::vector<std::string>{"HELLO.C     :0", "README.TXT  :0"}));
}

} // namespace

} // namespace velkor
