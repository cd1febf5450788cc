// Today's archives (tar with every compression, 7z, CAB, cpio, ISO, xar) made at test time by
// Debian's tools and read back through libarchive: members, bounds, damage and encryption.
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "archives/archive_test_support.h"
#include "archives/other_archive.h"
#include "base/options.h"
#include "catalog/long_name_store.h"
#include "catalog/record_operations.h"
#include "platform/files/host_file_source.h"

namespace velkor {

namespace {

// The files given to the tools: path in the archive, size, modification time (UTC; even
// seconds, as CAB keeps DOS times).
struct TreeFile {
    std::string path;
    std::size_t bytes;
    const char* stamp;
    std::string shortName; // as catalogued, blank-padded by the test
};

const std::vector<TreeFile> treeFiles = {
    {"src/main.cpp", 120, "2021-03-04 05:06:08", "MAIN.CPP"},
    {"test/main.cpp", 80, "2019-11-30 23:58:02", "MAIN.CPP"},
    {"A long file name.txt", 1000, "2001-01-01 00:00:00", "ALON34~1.TXT"},
    {"empty", 0, "1999-12-31 12:00:00", "EMPTY"},
};

#define REQUIRE_TOOL(name)                                                                         \
    if (!haveTool(name))                                                                           \
    GTEST_SKIP() << "the tool " << name << " is not installed"

class OtherArchivesTest : public ArchiveTest {
  protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        dir = tempDir() + "/tree";
        for (const TreeFile& f : treeFiles) {
            std::filesystem::create_directories(
                std::filesystem::path(dir + "/" + f.path).parent_path());
            writeFile(dir + "/" + f.path, std::string(f.bytes, 'v'));
            EXPECT_TRUE(runIn(dir, "touch -d '" + std::string(f.stamp) + " UTC' '" + f.path + "'"));
        }
        std::filesystem::create_directories(dir + "/docs/none"); // directories are no members
    }

    // The expected members in name order: equal names keep the order of treeFiles, which
    // is the order of their paths.
    static std::vector<ExpectedMember> expectedTree() {
        std::vector<ExpectedMember> all;
        for (const TreeFile& f : treeFiles)
            all.push_back(expected(f));
        std::stable_sort(
            all.begin(), all.end(),
            [](const ExpectedMember& a, const ExpectedMember& b) { return a.name < b.name; });
        return all;
    }

    static ExpectedMember expected(const TreeFile& f) {
        std::tm utc{};
        strptime(f.stamp, "%Y-%m-%d %H:%M:%S", &utc);
        std::time_t t = timegm(&utc);
        std::tm local = *std::localtime(&t);
        std::string name = f.shortName;
        name.resize(12, ' ');
        return {name,
                static_cast<std::int32_t>(f.bytes),
                local.tm_year + 1900,
                local.tm_mon + 1,
                local.tm_mday,
                local.tm_hour,
                local.tm_min,
                local.tm_sec};
    }

    std::string dir;
};

const char* const TreeArgs = "src test 'A long file name.txt' empty docs";

TEST_F(OtherArchivesTest, EveryKindMadeByItsToolListsItsFiles) {
    struct Case {
        const char* tool;
        const char* hostName;
        std::string command;
        MemberKind kind;
    } cases[] = {
        {"tar", "t.tar", "tar -cf ../t.tar ", TarMember},
        {"gzip", "t.tar.gz", "tar -czf ../t.tar.gz ", TarMember},
        {"gzip", "T.TGZ", "tar -czf ../T.TGZ ", TarMember},
        {"bzip2", "t.tar.bz2", "tar -cjf ../t.tar.bz2 ", TarMember},
        {"bzip2", "t.tbz2", "tar -cjf ../t.tbz2 ", TarMember},
        {"bzip2", "t.tbz", "tar -cjf ../t.tbz ", TarMember},
        {"xz", "t.tar.xz", "tar -cJf ../t.tar.xz ", TarMember},
        {"xz", "t.txz", "tar -cJf ../t.txz ", TarMember},
        {"zstd", "t.tar.zst", "tar --zstd -cf ../t.tar.zst ", TarMember},
        {"zstd", "t.tzst", "tar --zstd -cf ../t.tzst ", TarMember},
        {"lzip", "t.tar.lz", "tar --lzip -cf ../t.tar.lz ", TarMember},
        {"xz", "t.tar.lzma", "tar --lzma -cf ../t.tar.lzma ", TarMember},
        {"compress", "t.tar.Z", "tar -Zcf ../t.tar.Z ", TarMember},
        {"compress", "t.taz", "tar -Zcf ../t.taz ", TarMember},
        {"7z", "t.7z", "7z a -bd -bso0 ../t.7z ", SevenZipMember},
        {"gcab", "t.cab",
         "gcab -c ../t.cab src/main.cpp test/main.cpp 'A long file name.txt' "
         "empty; true ",
         CabMember},
        {"cpio", "t.cpio",
         "find src test 'A long file name.txt' empty docs | cpio -o -H newc "
         "--quiet > ../t.cpio; true ",
         OtherArchiveMember},
        {"genisoimage", "t.iso", "genisoimage -quiet -R -J -o ../t.iso . ; true ",
         OtherArchiveMember},
        {"bsdtar", "t.xar", "bsdtar --format xar -cf ../t.xar ", OtherArchiveMember},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostName);
        if (!haveTool(c.tool)) {
            ADD_FAILURE() << "the tool " << c.tool << " is not installed";
            continue;
        }
        std::string path = tempDir() + "/" + c.hostName;
        std::filesystem::remove(path);
        ASSERT_TRUE(runIn(dir, c.command + TreeArgs)) << c.command;
        FileRec& archive = readHost(path, "ARCHIVE.XYZ", c.hostName);
        EXPECT_EQ(error, "");
        EXPECT_EQ(status, ArchiveStatus::Read);
        expectMembers(archive, expectedTree(), c.kind);
        std::vector<std::string> paths;
        for (const FileRec* m : members(archive)) {
            EXPECT_EQ(m->description, nullptr);
            paths.emplace_back(longName(*m));
        }
        // The full path tells the two MAIN.CPP apart; "empty" is its own name.
        EXPECT_EQ(paths, (std::vector<std::string>{"A long file name.txt", "", "src/main.cpp",
                                                   "test/main.cpp"}));
        EXPECT_EQ(archive.description, nullptr);
    }
}

// The small archives kept in the repository, as their tools listed them (see their README).
TEST_F(OtherArchivesTest, KeptSeedArchivesListAsTheirToolsDid) {
    struct Case {
        const char* file;
        MemberKind kind;
    } cases[] = {{"seed.tar", TarMember},         {"seed.tar.gz", TarMember},
                 {"seed.tar.zst", TarMember},     {"seed.7z", SevenZipMember},
                 {"seed.cab", CabMember},         {"seed.cpio", OtherArchiveMember},
                 {"seed.xar", OtherArchiveMember}};
    TreeFile readme{"README", 8, "2021-03-04 05:06:08", "README"};
    TreeFile mainFile{"src/main.cpp", 25, "2021-03-04 05:06:08", "MAIN.CPP"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FileRec& archive =
            readHost(VELKOR_SOURCE_DIR "/tests/fixtures/archives/" + std::string(c.file),
                     "SEED.XYZ", c.file);
        EXPECT_EQ(error, "");
        expectMembers(archive, {expected(mainFile), expected(mainFile), expected(readme)}, c.kind);
        std::vector<std::string> paths;
        for (const FileRec* m : members(archive))
            paths.emplace_back(longName(*m));
        EXPECT_EQ(paths, (std::vector<std::string>{"src/main.cpp", "test/main.cpp", ""}));
    }
}

// Every prefix of every kept archive, read from memory: a status and the members of the part
// there is, never more than the whole gives, and the error exactly when the reading failed.
TEST_F(OtherArchivesTest, EveryPrefixOfTheKeptArchivesEndsCleanly) {
    for (const char* name : {"seed.tar", "seed.tar.gz", "seed.tar.zst", "seed.7z", "seed.cab",
                             "seed.cpio", "seed.xar"}) {
        SCOPED_TRACE(name);
        std::string bytes =
            fileBytes(VELKOR_SOURCE_DIR "/tests/fixtures/archives/" + std::string(name));
        ASSERT_FALSE(bytes.empty());
        const std::size_t step = bytes.size() > 2048 ? 61 : 1;
        for (std::size_t n = 0; n < bytes.size(); n += step) {
            FileRec& file = readBytes(std::string_view(bytes).substr(0, n), "SEED.TAR");
            EXPECT_LE(members(file).size(), 3u) << n;
            EXPECT_EQ(status == ArchiveStatus::Damaged, !error.empty()) << n;
            EXPECT_NE(status, ArchiveStatus::NotListed) << n;
        }
    }
}

TEST_F(OtherArchivesTest, TheExtensionOfTheHostNameDecidesCaseBlind) {
    struct Case {
        const char* name;
        MemberKind kind;
    } cases[] = {
        {"x.tar", TarMember},
        {"X.TAR.GZ", TarMember},
        {"x.Tgz", TarMember},
        {"x.tar.bz2", TarMember},
        {"x.tbz", TarMember},
        {"x.tbz2", TarMember},
        {"x.tar.xz", TarMember},
        {"x.txz", TarMember},
        {"x.tar.zst", TarMember},
        {"x.tzst", TarMember},
        {"x.tar.lz", TarMember},
        {"x.tar.lzma", TarMember},
        {"x.tar.Z", TarMember},
        {"x.tar.z", TarMember},
        {"x.taz", TarMember},
        {"x.7z", SevenZipMember},
        {"x.RAR", RarMember},
        {"x.cab", CabMember},
        {"x.cpio", OtherArchiveMember},
        {"x.iso", OtherArchiveMember},
        {"x.xar", OtherArchiveMember},
        {"x.gz", NotMember},
        {"x.tar.gz.txt", NotMember},
        {"x.zip", NotMember},
        {"tar", NotMember},
        {"x.7zip", NotMember},
        {"x.rar.part", NotMember},
        {"", NotMember},
    };
    for (const Case& c : cases)
        EXPECT_EQ(otherArchiveKind(c.name), c.kind) << c.name;

    // The option switches them all off, and the six keep their own test of the catalogue name.
    options.listOtherArchiveContents = false;
    EXPECT_FALSE(isListedArchive("BACK12~1.GZ", "back.tar.gz"));
    EXPECT_TRUE(isListedArchive("OLD.ZIP", "old.zip"));
    options.listOtherArchiveContents = true;
    EXPECT_TRUE(isListedArchive("BACK12~1.GZ", "back.tar.gz"));
    EXPECT_TRUE(isListedArchive("T.TGZ"));
}

TEST_F(OtherArchivesTest, OptionOffReadsNothing) {
    REQUIRE_TOOL("tar");
    ASSERT_TRUE(runIn(dir, std::string("tar -cf ../t.tar ") + TreeArgs));
    options.listOtherArchiveContents = false;
    FileRec& archive = readHost(tempDir() + "/t.tar", "T.TAR", "t.tar");
    EXPECT_EQ(status, ArchiveStatus::NotListed);
    EXPECT_EQ(archive.firstMember, nullptr);
}

// A member without a modification time takes the archive's own date.
TEST_F(OtherArchivesTest, AMemberWithoutATimeTakesTheArchivesDate) {
    REQUIRE_TOOL("7z");
    ASSERT_TRUE(runIn(dir, "7z a -bd -bso0 -mtm=off ../notime.7z empty"));
    HostFileSource source;
    ASSERT_TRUE(source.open(tempDir() + "/notime.7z"));
    FileRec& file = *newFileRec();
    file.name = padded<12>("NOTIME.7Z");
    file.dateTime = packDateTime(DateTimeParts{1999, 9, 9, 9, 9, 8});
    EXPECT_EQ(readArchiveMembers(file, source), ArchiveStatus::Read);
    ASSERT_EQ(members(file).size(), 1u);
    EXPECT_EQ(describeDateTime(members(file)[0]->dateTime), "1999-09-09 09:09:08");
    freeFile(&file);
}

// The size is kept in full past the 32-bit field.
TEST_F(OtherArchivesTest, SizesPastFourGigabytesAreKept) {
    REQUIRE_TOOL("tar");
    ASSERT_TRUE(runIn(dir, "truncate -s 5G huge && tar -cSf ../sparse.tar huge && rm huge"));
    FileRec& archive = readHost(tempDir() + "/sparse.tar", "SPARSE.TAR");
    EXPECT_EQ(error, "");
    ASSERT_EQ(members(archive).size(), 1u);
    EXPECT_EQ(fileSize(*members(archive)[0]), std::int64_t{5} << 30);
    EXPECT_EQ(members(archive)[0]->size, 2147483647);
}

// Hard links are files; symbolic links, devices and directories are not.
TEST_F(OtherArchivesTest, TarHardLinksAreMembersSymbolicLinksAreNot) {
    REQUIRE_TOOL("tar");
    ASSERT_TRUE(runIn(dir, "ln src/main.cpp hard.cpp && ln -s src/main.cpp soft.cpp && "
                           "mkfifo pipe && tar -cf ../l.tar src hard.cpp soft.cpp pipe"));
    FileRec& archive = readHost(tempDir() + "/l.tar", "L.TAR");
    EXPECT_EQ(error, "");
    std::vector<std::string> names;
    for (const FileRec* m : members(archive))
        names.push_back(m->name.str());
    EXPECT_EQ(names, (std::vector<std::string>{"HARD.CPP    ", "MAIN.CPP    "}));
}

// A file that is not what its name says, and archives cut short: the error, and what came
// before it stays.
TEST_F(OtherArchivesTest, DamagedArchivesKeepTheMembersReadBefore) {
    REQUIRE_TOOL("tar");
    writeFile(tempDir() + "/notes.tar.gz", "This is a text file, not a tar.\n");
    FileRec& text = readHost(tempDir() + "/notes.tar.gz", "NOTE5A~1.GZ", "notes.tar.gz");
    EXPECT_EQ(error, "Error reading NOTE5A~1.GZ");
    EXPECT_EQ(text.firstMember, nullptr);
    // No Debian tool writes RAR: a RAR that is none is the RAR reader's case here.
    writeFile(tempDir() + "/NOTES.RAR",
              std::string("Rar!\x1a\x07\x00", 7) + "and nothing of a RAR after the mark\n");
    FileRec& rar = readHost(tempDir() + "/NOTES.RAR", "NOTES.RAR");
    EXPECT_EQ(error, "Error reading NOTES.RAR");
    EXPECT_EQ(rar.firstMember, nullptr);

    // Three files of 10 KB each; cut inside the third's data.
    ASSERT_TRUE(runIn(dir, "for n in 1 2 3; do head -c 10240 /dev/zero > big$n; done && "
                           "tar -cf ../cut.tar big1 big2 big3 && truncate -s 25000 ../cut.tar && "
                           "tar -czf ../full.tgz big1 big2 big3 && head -c 150 ../full.tgz > "
                           "../cut.tgz"));
    FileRec& cut = readHost(tempDir() + "/cut.tar", "CUT.TAR");
    EXPECT_EQ(error, "Error reading CUT.TAR");
    EXPECT_EQ(status, ArchiveStatus::Damaged);
    EXPECT_EQ(members(cut).size(), 3u);

    FileRec& cutStream = readHost(tempDir() + "/cut.tgz", "CUT.TGZ");
    EXPECT_EQ(error, "Error reading CUT.TGZ");
    EXPECT_EQ(status, ArchiveStatus::Damaged);
    (void)cutStream;

    writeFile(tempDir() + "/nothing.tar", "");
    FileRec& empty = readHost(tempDir() + "/nothing.tar", "NOTHING.TAR");
    EXPECT_EQ(error, "");
    EXPECT_EQ(empty.firstMember, nullptr);
}

// A small .tar.gz that unpacks to far more than 64 times its size ends at the bound, with the
// members before it kept; the bytes unpacked stay within the bound.
TEST_F(OtherArchivesTest, DecompressionBombEndsWithinTheBound) {
    REQUIRE_TOOL("tar");
    REQUIRE_TOOL("gzip");
    ASSERT_TRUE(runIn(dir, "head -c 1000 /dev/zero > first && "
                           "head -c 200000000 /dev/zero > zeros && echo end > last && "
                           "tar -czf ../bomb.tar.gz first zeros last && rm zeros"));
    std::int64_t size =
        static_cast<std::int64_t>(std::filesystem::file_size(tempDir() + "/bomb.tar.gz"));
    ASSERT_LT(size * 64, 200000000) << "the bomb is no bomb";
    EXPECT_EQ(decompressedBound(size), 64 * size);
    EXPECT_EQ(decompressedBound(std::int64_t{1} << 40), MaxDecompressed);
    FileRec& bomb = readHost(tempDir() + "/bomb.tar.gz", "BOMB.TGZ", "bomb.tar.gz");
    EXPECT_EQ(error, "Error reading BOMB.TGZ");
    EXPECT_EQ(status, ArchiveStatus::Damaged);
    // The header of LAST lies past the 200 MB of zeros: it is never reached.
    std::vector<std::string> names;
    for (const FileRec* m : members(bomb))
        names.push_back(m->name.str());
    EXPECT_EQ(names, (std::vector<std::string>{"FIRST       ", "ZEROS       "}));
}

TEST_F(OtherArchivesTest, MoreMembersThanTheBoundEndWithTheError) {
    REQUIRE_TOOL("tar");
    // A tar of headers only is cheap to make: the bound is passed by a stream of empty files.
    std::string tar;
    auto octal = [](std::size_t value, std::size_t width) {
        char text[16];
        std::snprintf(text, sizeof text, "%0*zo", static_cast<int>(width - 1), value);
        return std::string(text, width);
    };
    std::string header(512, '\0');
    for (std::size_t i = 0; i <= MaxOtherArchiveMembers; ++i) {
        std::fill(header.begin(), header.end(), '\0');
        std::string name = "f" + std::to_string(i);
        header.replace(0, name.size(), name);
        header.replace(100, 8, octal(0644, 8));
        header.replace(108, 8, octal(0, 8));
        header.replace(116, 8, octal(0, 8));
        header.replace(124, 12, octal(0, 12));
        header.replace(136, 12, octal(1600000000, 12));
        header[156] = '0';
        header.replace(257, 6, std::string("ustar\0", 6));
        header.replace(263, 2, "00");
        header.replace(148, 8, std::string(8, ' '));
        unsigned sum = 0;
        for (unsigned char c : header)
            sum += c;
        header.replace(148, 8, octal(sum, 7) + '\0');
        tar += header;
    }
    tar += std::string(1024, '\0');
    writeFile(tempDir() + "/many.tar", tar);
    tar.clear();
    tar.shrink_to_fit();
    FileRec& many = readHost(tempDir() + "/many.tar", "MANY.TAR");
    EXPECT_EQ(error, "Error reading MANY.TAR");
    EXPECT_EQ(members(many).size(), MaxOtherArchiveMembers);
}

// Without a password the names of an archive with encrypted data are listed; one whose names
// are encrypted too lists nothing. No question is asked either way.
TEST_F(OtherArchivesTest, EncryptedSevenZipListsWithoutAQuestion) {
    REQUIRE_TOOL("7z");
    ASSERT_TRUE(runIn(dir, std::string("7z a -bd -bso0 -psecret -mhe=off ../open.7z ") + TreeArgs +
                               " && 7z a -bd -bso0 -psecret -mhe=on ../closed.7z " + TreeArgs));
    // A question would have read the one key the reading is given (the Enter of an error
    // pause): no key was read.
    FileRec& open = readHost(tempDir() + "/open.7z", "OPEN.7Z", "open.7z");
    EXPECT_FALSE(errorShown);
    EXPECT_EQ(error, "");
    EXPECT_EQ(status, ArchiveStatus::Read);
    expectMembers(open, expectedTree(), SevenZipMember);

    FileRec& closed = readHost(tempDir() + "/closed.7z", "CLOSED.7Z", "closed.7z");
    EXPECT_EQ(error, "");
    EXPECT_EQ(status, ArchiveStatus::Read);
    EXPECT_EQ(closed.firstMember, nullptr);
    EXPECT_FALSE(errorShown);
}

// Seekable formats cost their directory: the data of big members is stepped over.
TEST_F(OtherArchivesTest, SeekableFormatsReadOnlyTheirDirectories) {
    REQUIRE_TOOL("tar");
    REQUIRE_TOOL("7z");
    ASSERT_TRUE(runIn(dir, "for n in 1 2 3 4; do head -c 4000000 /dev/urandom > big$n; done && "
                           "tar -cf ../big.tar big1 big2 big3 big4 && "
                           "7z a -bd -bso0 -mx=0 ../big.7z big1 big2 big3 big4"));
    for (const char* name : {"big.tar", "big.7z"}) {
        SCOPED_TRACE(name);
        std::int64_t size =
            static_cast<std::int64_t>(std::filesystem::file_size(tempDir() + "/" + name));
        FileRec& archive = readHost(tempDir() + "/" + name, "BIG.XYZ", name);
        EXPECT_EQ(error, "");
        EXPECT_EQ(members(archive).size(), 4u);
        EXPECT_GE(bytesRead, 0);
        EXPECT_LT(bytesRead, size / 20);
    }
}

// Esc during a reading: the stop check says stop, the reading ends at once with what it had.
TEST_F(OtherArchivesTest, AStopCheckEndsALongReading) {
    REQUIRE_TOOL("tar");
    ASSERT_TRUE(
        runIn(dir, "head -c 3000000 /dev/urandom > noise && tar -czf ../s.tgz empty noise"));
    auto readAsking = [&](int stopAt, int& asked) {
        FileRec& file = *newFileRec();
        file.name = padded<12>("S.TGZ");
        HostFileSource source;
        EXPECT_TRUE(source.open(tempDir() + "/s.tgz"));
        asked = 0;
        ArchiveStatus got =
            readArchiveMembers(file, source, "s.tgz", [&] { return ++asked == stopAt; });
        return std::pair<ArchiveStatus, FileRec*>(got, &file);
    };
    int total = 0;
    auto [whole, all] = readAsking(0, total);
    EXPECT_EQ(whole, ArchiveStatus::Read);
    EXPECT_EQ(members(*all).size(), 2u);
    freeFile(all);
    ASSERT_GT(total, 10) << "the reading did not ask while it unpacked";
    int asked = 0;
    auto [got, stoppedFile] = readAsking(total / 2, asked);
    FileRec& file = *stoppedFile;
    EXPECT_EQ(got, ArchiveStatus::Stopped);
    EXPECT_EQ(asked, total / 2);
    // Both headers came before the noise's data, which was being unpacked.
    std::vector<FileRec*> kept = members(file);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->name.str(), "EMPTY       ");
    freeFile(&file);
}

} // namespace

} // namespace velkor
