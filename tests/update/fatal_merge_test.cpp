// The fatal path taken while a directory is merged: the save it offers writes every entry the
// catalogue held, each once, with its description, keywords and members.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archives/archive_builders.h"
#include "base/fatal_error.h"
#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog_file_records.h"
#include "catalog/catalog_file_support.h"
#include "catalog/record_pool.h"
#include "update/archive_members.h"
#include "update/merge.h"
#include "update/read_directory.h"
#include "update/subdir_index.h"

namespace velkor {

namespace {

class FatalMergeTest : public catfile::CatalogFileTest {
  protected:
    void SetUp() override {
        CatalogFileTest::SetUp();
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        options.catalogFileName = "FATAL.CAT";
        // The volume of the report: C.TXT and D.TXT described, D.TXT with a keyword, and an
        // archive with two members.
        createVolume("TEST");
        setSubdirPath("\\");
        root = catalog.currentSubdir;
        root->state = Unchanged;
        described(stored("C.TXT", 3), "About C");
        FileRec* d = described(stored("D.TXT", 4), "About D");
        d->keywords = newKeywordRec();
        d->keywords->text = padded<10>("LETTERS");
        FileRec* e = stored("E.ZIP", 500);
        member(e, "ONE.TXT");
        member(e, "TWO.TXT");
        before = catfile::dumpCatalog();
    }
    void TearDown() override {
        setRecordMemoryLimit(0);
        (void)::chdir(oldDir.c_str());
        CatalogFileTest::TearDown();
    }

    FileRec* stored(std::string_view name, int size) {
        FileRec* f = newFileRec();
        f->name = padded<12>(name);
        f->size = size;
        FileRec** link = &root->firstFile;
        while (*link)
            link = &(*link)->next;
        *link = f;
        return f;
    }
    static FileRec* described(FileRec* f, std::string_view text) {
        f->description = newDescLine();
        f->description->text = padded<40>(text);
        return f;
    }
    static void member(FileRec* archive, std::string_view name) {
        FileRec* m = newFileRec();
        m->name = padded<12>(name);
        m->memberKind = ZipMember;
        FileRec** link = &archive->firstMember;
        while (*link)
            link = &(*link)->next;
        *link = m;
    }
    // The scan of the report: B.ZIP and F.ZIP new, E.ZIP grown, the text files as stored.
    void scan() {
        for (auto [name, size] : std::vector<std::pair<const char*, int>>{
                 {"B.ZIP", 10}, {"C.TXT", 3}, {"D.TXT", 4}, {"E.ZIP", 900}, {"F.ZIP", 20}}) {
            FileRec* f = newFileRec();
            f->name = padded<12>(name);
            f->size = size;
            f->state = Added;
            fresh.append(f);
        }
    }
    // The merge with readMembers, which takes the fatal path; the save offered is accepted
    // with the name it offers. The file saved, read back, as the catalogue dump.
    std::string mergeEndingFatally(const MemberReader& readMembers) {
        scan();
        term().type("Y\r");
        EXPECT_THROW(mergeDirectory("\\", fresh, subdirs, readMembers), ProgramEnded);
        EXPECT_TRUE(term().keys.empty()) << "the save was not offered";
        // The file written under the name the save offered.
        std::string written;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file())
                written = entry.path().string();
        int fd = written.empty() ? -1 : ::open(written.c_str(), O_RDONLY);
        EXPECT_GE(fd, 0) << "nothing was saved";
        if (fd < 0)
            return std::string();
        removeEveryVolume();
        EXPECT_TRUE(readCatalogRecords(fd));
        ::close(fd);
        return catfile::dumpCatalog();
    }

    SubdirRec* root = nullptr;
    FileTable fresh;
    SubdirIndex subdirs;
    std::string before;
    std::string oldDir;
};

// The stored entries, each once, as they were; the new B.ZIP when it was merged before, and
// E.ZIP at its new size once it was merged.
std::string storedEntries(bool withB, int eSize = 500) {
    return std::string("V:TEST       |S:\\") + (withB ? "|F:B.ZIP       =10" : "") +
           "|F:C.TXT       =3|D:About C                                 "
           "|F:D.TXT       =4|D:About D                                 |T:LETTERS   "
           "|F:E.ZIP       =" +
           std::to_string(eSize) + "|A2:ONE.TXT     =0|A2:TWO.TXT     =0";
}

} // namespace

// Where the reading fails, whether B.ZIP (new, read first) was merged before, and the size of
// E.ZIP then.
struct FailureCase {
    std::string failingAt;
    bool withB;
    int eSize;
};

class FatalMergeFailureTest : public FatalMergeTest,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FatalMergeFailureTest, AFailureInTheMemberReadingSavesEveryStoredEntryOnce) {
    ASSERT_EQ(before, storedEntries(false));
    const FailureCase& c = GetParam();
    std::string saved = mergeEndingFatally([&](FileRec& file) {
        if (trimmedRight(file.name.view()) == c.failingAt)
            fatalError("ERROR -- reading \\" + c.failingAt);
        return true;
    });
    EXPECT_EQ(saved, storedEntries(c.withB, c.eSize));
}

INSTANTIATE_TEST_SUITE_P(EachPlace, FatalMergeFailureTest,
                         ::testing::Values(FailureCase{"B.ZIP", false, 500},
                                           FailureCase{"E.ZIP", true, 500},
                                           FailureCase{"F.ZIP", true, 900}),
                         [](const auto& param) {
                             return param.param.failingAt.substr(0, 1) + "Fails";
                         });

TEST_F(FatalMergeTest, MemoryRunningOutWhileMembersAreReadSavesEveryStoredEntryOnce) {
    // E.ZIP on the disk with more members than the record pool holds free.
    std::string disk = dir + "/disk";
    std::filesystem::create_directory(disk);
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 3000; ++i)
        entries.emplace_back("M" + std::to_string(i) + ".TXT", "x");
    std::ofstream(disk + "/E.ZIP", std::ios::binary) << zipArchive(entries);
    tp->drives.roots['C'] = disk;
    const ScanPosition position{'C', "\\"};
    std::string saved = mergeEndingFatally([&](FileRec& file) {
        if (trimmedRight(file.name.view()) != "E.ZIP")
            return true;
        setRecordMemoryLimit(recordPoolBytes() + 1);
        return readArchiveOnDrive(file, position);
    });
    setRecordMemoryLimit(0);
    EXPECT_EQ(saved, storedEntries(true));
}

} // namespace velkor
