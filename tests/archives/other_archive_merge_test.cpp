// Today's archives under the real merge: members pair by their paths, so an archive read again
// unchanged marks nothing and every description stays on its member.
#include <filesystem>

#include "archives/archive_test_support.h"
#include "base/options.h"
#include "catalog/long_name_store.h"
#include "platform/drives/drive_short_names.h"
#include "support/catalog_builder.h"
#include "update/archive_members.h"
#include "update/merge.h"
#include "update/read_directory.h"

namespace velkor {

namespace {

class OtherArchiveMergeTest : public ArchiveTest {
  protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        if (!haveTool("tar") || !haveTool("gzip"))
            GTEST_SKIP() << "tar and gzip are not installed";
        root = tempDir() + "/drive";
        tree = tempDir() + "/tree";
        std::filesystem::create_directories(root);
        tp->drives.roots['C'] = root;
        createVolume("WORK");
        setSubdirPath("\\");
        std::vector<std::string_view> longNames{"back.tar.gz"};
        std::vector<ShortString<12>> shortNames;
        makeShortNames(longNames, shortNames);
        shortName = shortNames[0].str();
    }

    // The archive made anew from these files (path and text) in the tree, every one of them
    // dated alike, so that two archives of the same files hold the same members.
    void makeArchive(const std::vector<std::pair<std::string, std::string>>& files) {
        std::filesystem::remove_all(tree);
        std::string list;
        for (const auto& [path, text] : files) {
            std::filesystem::create_directories(
                std::filesystem::path(tree + "/" + path).parent_path());
            writeFile(tree + "/" + path, text);
            list += " '" + path + "'";
        }
        ASSERT_TRUE(runIn(tree, "find . -exec touch -d '2020-02-02 10:00:00 UTC' {} +; tar -czf " +
                                    root + "/back.tar.gz" + list));
    }

    // One scan of the root of C: holding the archive, merged with its members read as the
    // drive scan reads them.
    FileRec* scan(std::uint32_t date) {
        std::string path = root + "/back.tar.gz";
        FileRec* f = makeFile(shortName, static_cast<int>(std::filesystem::file_size(path)),
                              PackedDateTime{date}, Added);
        FileTable fresh;
        fresh.append(f);
        const ScanPosition at{'C', "\\"};
        mergeDirectory(at.path, fresh, subdirs,
                       [&](FileRec& file) { return readArchiveOnDrive(file, at, "back.tar.gz"); });
        return catalog.currentSubdir->firstFile;
    }

    static std::vector<std::string> memberStates(const FileRec& archive) {
        std::vector<std::string> out;
        for (FileRec* m : members(archive))
            out.push_back(std::string(longName(*m).empty() ? m->name.view() : longName(*m)) + ":" +
                          std::to_string(m->state));
        return out;
    }

    std::string root, tree, shortName;
    SubdirIndex subdirs;
};

TEST_F(OtherArchiveMergeTest, ReadAgainUnchangedItMarksNothingAndKeepsADescriptionTyped) {
    makeArchive({{"src/main.cpp", "one"}, {"test/main.cpp", "two"}, {"notes.txt", "three"}});
    FileRec* archive = scan(1);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(memberStates(*archive),
              (std::vector<std::string>{"src/main.cpp:2", "test/main.cpp:2", "NOTES.TXT   :2"}));
    purgeDirectory();
    FileRec* typed = members(*archive)[1];
    typed->description = newDescLine();
    typed->description->text = padded<40>("the tests' entry point");

    // The same archive again, read because the option says so: nothing is marked.
    options.alwaysUpdateArchiveContents = true;
    archive = scan(1);
    EXPECT_EQ(archive->state, Unchanged);
    EXPECT_EQ(catalog.currentSubdir->state, Unchanged);
    EXPECT_EQ(memberStates(*archive),
              (std::vector<std::string>{"src/main.cpp:0", "test/main.cpp:0", "NOTES.TXT   :0"}));
    EXPECT_EQ(members(*archive)[1], typed);
    purgeDirectory();
    EXPECT_EQ(descriptionLines(*typed),
              std::vector<std::string>{padded<40>("the tests' entry point").str()});

    // src/main.cpp gone: the member of that path goes, the one of the same name stays.
    options.alwaysUpdateArchiveContents = false;
    makeArchive({{"test/main.cpp", "two"}, {"notes.txt", "three"}});
    archive = scan(2);
    EXPECT_EQ(archive->state, Modified);
    EXPECT_EQ(memberStates(*archive),
              (std::vector<std::string>{"src/main.cpp:3", "test/main.cpp:0", "NOTES.TXT   :0"}));
    purgeDirectory();
    ASSERT_EQ(members(*archive).size(), 2u);
    EXPECT_EQ(members(*archive)[0], typed);
    EXPECT_EQ(longName(*typed), "test/main.cpp");
    EXPECT_EQ(descriptionLines(*typed),
              std::vector<std::string>{padded<40>("the tests' entry point").str()});
}

} // namespace

} // namespace velkor
