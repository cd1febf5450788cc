// Archives made at test time by the real tools (zip, arc, lha), read back and compared with
// what the tools were given.
#include <ctime>
#include <filesystem>

#include "archives/archive_frame.h"
#include "archives/archive_test_support.h"
#include "base/options.h"

namespace velkor {

namespace {

// The member files: name, bytes and modification time (UTC).
struct MemberFile {
    // Relative to the directory the tools run in, and passed to them in this form, folder
    // included.
    std::string path;
    std::size_t bytes;
    int year, month, day, hour, minute, second;
};

// The seconds are all even because DOS times count them in twos, and an odd one would not come
// back as given. The last path is longer than the 12 characters of a catalogued name, so it shows
// whether a reader keeps the folder and cuts, or drops it.
const std::vector<MemberFile> memberFiles = {
    {"README.TXT", 976, 1989, 5, 7, 14, 3, 10},
    {"HELLO.C", 91, 1990, 1, 15, 9, 30, 0},
    {"SOURCES/VERYLONG.TXT", 138, 1991, 12, 31, 23, 59, 58},
};

// Each test lays out the member files with makeMembers, runs a tool there through runIn, and has
// readHost catalogue the result under the name given second. What was read is then compared with
// records built from the same memberFiles table, by expected for formats that store a plain date
// and time, or by expectedLocal for those that store Unix time.
class ToolArchivesTest : public ArchiveTest {
  protected:
    // Writes the member files into the temporary directory with their dates.
    std::string makeMembers() {
        std::string dir = tempDir();
        for (const MemberFile& f : memberFiles) {
            std::filesystem::create_directories(
                std::filesystem::path(dir + "/" + f.path).parent_path());
            std::string text;
            // Every line carries its own offset, and the last is cut to reach the exact size.
            // HELLO.C, with 91 bytes, gets lines of 26, 27 and 27 bytes and the first 11 bytes of
            // a fourth.
            while (text.size() < f.bytes)
                text += "Line " + std::to_string(text.size()) + " of the test file.\r\n";
            text.resize(f.bytes);
            writeFile(dir + "/" + f.path, text);
            char stamp[64];
            std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d UTC", f.year, f.month,
                          f.day, f.hour, f.minute, f.second);
            // The date is set after the writing, which would otherwise replace it with the current
            // time. The UTC in the stamp keeps it independent of the machine's time zone.
            EXPECT_TRUE(runIn(dir, "touch -d '" + std::string(stamp) + "' '" + f.path + "'"));
        }
        return dir;
    }

    // Large stored members of random bytes, for the count of bytes read.
    std::string makeLargeMembers(int count, int megabytes) {
        std::string dir = tempDir() + "/large";
        std::filesystem::create_directories(dir);
        // Random bytes do not compress, so the archive stays as large as its members whatever
        // method a tool picks. The shift turns megabytes into bytes: 2 << 20 is 2097152.
        for (int i = 1; i <= count; ++i)
            EXPECT_TRUE(runIn(dir, "head -c " + std::to_string(megabytes << 20) +
                                       " /dev/urandom > PART" + std::to_string(i) + ".BIN"));
        return dir;
    }

    // The name is padded with spaces or cut to 12 characters, and the date is taken over
    // unchanged. That holds only when the tool ran with TZ=UTC, since DOS dates are written in the
    // tool's local time.
    static ExpectedMember expected(const MemberFile& f, std::string name) {
        name.resize(12, ' ');
        return {
            name,    static_cast<std::int32_t>(f.bytes), f.year, f.month, f.day, f.hour, f.minute,
            f.second};
    }

    // The member's Unix time as the local date and time it is catalogued under.
    static ExpectedMember expectedLocal(const MemberFile& f, std::string name) {
        std::tm utc{};
        utc.tm_year = f.year - 1900;
        utc.tm_mon = f.month - 1;
        utc.tm_mday = f.day;
        utc.tm_hour = f.hour;
        utc.tm_min = f.minute;
        utc.tm_sec = f.second;
        // timegm takes the fields as UTC and localtime then applies the zone of the test's own
        // process. In a zone two hours ahead, 1991-12-31 23:59:58 becomes 1992-01-01 01:59:58, so
        // even the year can differ from the table.
        std::time_t t = timegm(&utc);
        std::tm local = *std::localtime(&t);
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
};

// GTEST_SKIP returns from the function it stands in, so this belongs in the test body itself; in a
// helper it would leave only the helper.
#define REQUIRE_TOOL(name)                                                                         \
    if (!haveTool(name))                                                                           \
    GTEST_SKIP() << "the tool " << name << " is not installed"

// These references are bound at start-up and must stay below memberFiles, which is then already
// built.
const MemberFile& readme = memberFiles[0];
const MemberFile& hello = memberFiles[1];
const MemberFile& veryLong = memberFiles[2];

TEST_F(ToolArchivesTest, ZipWithAMemberInASubdirectory) {
    REQUIRE_TOOL("zip");
    std::string dir = makeMembers();
    // TZ=UTC makes the stored DOS dates equal to the table's, and -X leaves out the extra file
    // attributes.
    ASSERT_TRUE(runIn(dir, "TZ=UTC zip -q -X t.zip README.TXT HELLO.C SOURCES/VERYLONG.TXT"));
    FileRec& zip = readHost(dir + "/t.zip", "T.ZIP");
    EXPECT_EQ(error, "");
    expectMembers(zip,
                  {expected(hello, "HELLO.C"), expected(readme, "README.TXT"),
                   expected(veryLong, "SOURCES/VERY")},
                  ZipMember);
}

TEST_F(ToolArchivesTest, AnEmptyZipReadsCleanly) {
    REQUIRE_TOOL("zip");
    std::string dir = makeMembers();
    // Deleting the only member leaves an archive without entries, which must give neither members
    // nor an error.
    ASSERT_TRUE(runIn(dir, "zip -q e.zip HELLO.C && zip -q -d e.zip HELLO.C"));
    FileRec& zip = readHost(dir + "/e.zip", "E.ZIP");
    EXPECT_EQ(error, "");
    EXPECT_EQ(zip.firstMember, nullptr);
}

TEST_F(ToolArchivesTest, ZipArchiveAndMemberComments) {
    REQUIRE_TOOL("zip");
    REQUIRE_TOOL("zipnote");
    std::string dir = makeMembers();
    // In zipnote's format a member's comment stands between its name and the "comment above" line.
    // README.TXT has none, HELLO.C has one, and the last line is the comment of the archive
    // itself.
    writeFile(dir + "/notes", "@ README.TXT\n@ (comment above this line)\n@ HELLO.C\n"
                              "The classic first program in C\n@ (comment above this line)\n"
                              "@ (zip file comment below this line)\nSample disk 1\n");
    ASSERT_TRUE(
        runIn(dir, "TZ=UTC zip -q -X c.zip README.TXT HELLO.C && zipnote -w c.zip < notes"));
    options.readArchiveDescriptions = true;
    FileRec& zip = readHost(dir + "/c.zip", "C.ZIP");
    EXPECT_EQ(error, "");
    expectMembers(zip, {expected(hello, "HELLO.C"), expected(readme, "README.TXT")}, ZipMember);
    EXPECT_EQ(descriptionLines(zip), std::vector<std::string>{padded<40>("Sample disk 1").str()});
    // HELLO.C comes first although README.TXT was added first, so the indexes below follow the
    // names and not the archive's order.
    ASSERT_EQ(members(zip).size(), 2u);
    EXPECT_EQ(descriptionLines(*members(zip)[0]),
              std::vector<std::string>{padded<40>("The classic first program in C").str()});
    EXPECT_EQ(members(zip)[1]->description, nullptr);

    // The same archive read again with the option off must leave its comment out.
    options.readArchiveDescriptions = false;
    FileRec& plain = readHost(dir + "/c.zip", "C.ZIP");
    EXPECT_EQ(plain.description, nullptr);
}

// zip writing to a pipe cannot go back to fill in the sizes: they follow the data.
TEST_F(ToolArchivesTest, ZipStreamedToAPipeWithDataDescriptors) {
    REQUIRE_TOOL("zip");
    std::string dir = makeMembers();
    ASSERT_TRUE(
        runIn(dir, "TZ=UTC zip -q -X - README.TXT HELLO.C SOURCES/VERYLONG.TXT | cat > s.zip"));
    std::string bytes = fileBytes(dir + "/s.zip");
    ASSERT_GT(bytes.size(), 10u);
    // Bit 3 of the flags at offset 6 of the first local header says that the sizes follow the
    // data. Without this check the test could pass on an ordinary archive.
    ASSERT_TRUE(bytes[6] & 8) << "zip wrote no data descriptors";
    FileRec& zip = readHost(dir + "/s.zip", "S.ZIP");
    EXPECT_EQ(error, "");
    expectMembers(zip,
                  {expected(hello, "HELLO.C"), expected(readme, "README.TXT"),
                   expected(veryLong, "SOURCES/VERY")},
                  ZipMember);
}

// From standard input zip knows no size in advance and writes ZIP64 markers.
TEST_F(ToolArchivesTest, ZipOfStandardInputWithZip64Markers) {
    REQUIRE_TOOL("zip");
    std::string dir = makeMembers();
    // The member read from standard input is named "-" and has no date from the table, so only its
    // name and size are checked.
    ASSERT_TRUE(runIn(dir, "cat README.TXT | zip -q - - | cat > in.zip"));
    FileRec& zip = readHost(dir + "/in.zip", "IN.ZIP");
    EXPECT_EQ(error, "");
    ASSERT_EQ(members(zip).size(), 1u);
    EXPECT_EQ(members(zip)[0]->name.str(), "-           ");
    EXPECT_EQ(members(zip)[0]->size, 976);
}

// With ZIP64 forced the end record defers to a ZIP64 end record; streamed, it gives only a
// ZIP64 marker for the directory's offset.
TEST_F(ToolArchivesTest, ZipWithZip64RecordsForcedPlainAndStreamed) {
    REQUIRE_TOOL("zip");
    std::string dir = makeMembers();
    for (std::string command :
         {"TZ=UTC zip -q -X -fz f.zip README.TXT HELLO.C SOURCES/VERYLONG.TXT",
          "TZ=UTC zip -q -X -fz - README.TXT HELLO.C SOURCES/VERYLONG.TXT | cat > f.zip"}) {
        SCOPED_TRACE(command);
        // zip would update an f.zip left by the first command instead of making a new one. On the
        // first pass there is nothing to remove, which is no error.
        std::filesystem::remove(dir + "/f.zip");
        ASSERT_TRUE(runIn(dir, command));
        FileRec& zip = readHost(dir + "/f.zip", "F.ZIP");
        EXPECT_EQ(error, "");
        expectMembers(zip,
                      {expected(hello, "HELLO.C"), expected(readme, "README.TXT"),
                       expected(veryLong, "SOURCES/VERY")},
                      ZipMember);
    }
}

TEST_F(ToolArchivesTest, ArcArchiveAndOneCutInsideItsLastMember) {
    REQUIRE_TOOL("arc");
    std::string dir = makeMembers();
    ASSERT_TRUE(runIn(dir, "TZ=UTC arc a a.arc README.TXT HELLO.C SOURCES/VERYLONG.TXT"));
    FileRec& arc = readHost(dir + "/a.arc", "A.ARC");
    EXPECT_EQ(error, "");
    // arc stores the name without its folder, so VERYLONG.TXT fits whole into the 12 characters.
    std::vector<ExpectedMember> all = {expected(hello, "HELLO.C"), expected(readme, "README.TXT"),
                                       expected(veryLong, "VERYLONG.TXT")};
    expectMembers(arc, all, ArcMember);

    // The member whose data is cut off is listed, then the reading ends with the error.
    std::string bytes = fileBytes(dir + "/a.arc");
    writeFile(dir + "/cut.arc", bytes.substr(0, bytes.size() - 40));
    FileRec& cut = readHost(dir + "/cut.arc", "CUT.ARC");
    EXPECT_EQ(error, "Error reading CUT.ARC");
    expectMembers(cut, all, ArcMember);
}

// One run of lha: the command's digit picks the header level. Level 0 keeps the folder within the
// name, so the 12 characters cut it short, while levels 1 and 2 keep it apart. Level 2 stores Unix
// time instead of a DOS date.
struct LzhLevel {
    std::string command;
    std::string veryLongName;
    bool unixTime;
};

TEST_F(ToolArchivesTest, LhaHeaderLevelsZeroOneAndTwo) {
    REQUIRE_TOOL("lha");
    std::string dir = makeMembers();
    for (const LzhLevel& level :
         {LzhLevel{"a0", "SOURCES\\VERY", false}, LzhLevel{"a0z", "SOURCES\\VERY", false},
          LzhLevel{"a1", "VERYLONG.TXT", false}, LzhLevel{"a2", "VERYLONG.TXT", true}}) {
        SCOPED_TRACE("lha " + level.command);
        std::string name = "L" + level.command + ".LZH";
        ASSERT_TRUE(runIn(dir, "TZ=UTC lha " + level.command + " " + name +
                                   " README.TXT HELLO.C SOURCES/VERYLONG.TXT"));
        FileRec& lzh = readHost(dir + "/" + name, name);
        EXPECT_EQ(error, "");
        // The TZ=UTC given to lha does not affect a stored Unix time, which is turned into local
        // time only when read, so level 2 needs the expectation in the test's own zone.
        auto date = [&](const MemberFile& f, const std::string& n) {
            return level.unixTime ? expectedLocal(f, n) : expected(f, n);
        };
        expectMembers(lzh,
                      {date(hello, "HELLO.C"), date(readme, "README.TXT"),
                       date(veryLong, level.veryLongName)},
                      LzhMember);

        // Without its final byte 0 the archive ends with an error after its members.
        std::string bytes = fileBytes(dir + "/" + name);
        writeFile(dir + "/cut.lzh", bytes.substr(0, bytes.size() - 1));
        FileRec& cut = readHost(dir + "/cut.lzh", "CUT.LZH");
        EXPECT_EQ(error, "Error reading CUT.LZH");
        EXPECT_EQ(members(cut).size(), 3u);
    }
}

// A large archive of few members: only its directory is read, a few kilobytes.
TEST_F(ToolArchivesTest, LargeArchivesAreReadOnlyAsFarAsTheirDirectories) {
    struct Case {
        std::string tool, command, file;
    } cases[] = {
        {"zip", "zip -q -0 big.zip PART*.BIN", "BIG.ZIP"},
        {"zip", "zip -q -0 - PART*.BIN | cat > streamed.zip", "STREAMED.ZIP"},
        {"arc", "arc as big.arc PART*.BIN", "BIG.ARC"},
        {"lha", "lha a0z big.lzh PART*.BIN", "BIG.LZH"},
        {"lha", "lha a2z big2.lzh PART*.BIN", "BIG2.LZH"},
    };
    // The large members are made only once an installed tool needs them. A directory still empty
    // after the loop therefore means that no case ran, and the test is skipped instead of passing.
    std::string dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        if (!haveTool(c.tool))
            continue;
        if (dir.empty())
            dir = makeLargeMembers(6, 2);
        std::string file = c.file;
        // The commands write lower-case file names while the table holds the catalogued ones:
        // BIG.ZIP is read from big.zip.
        for (char& ch : file)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        ASSERT_TRUE(runIn(dir, c.command));
        FileRec& archive = readHost(dir + "/" + file, c.file);
        std::int64_t read = bytesRead;
        // A count of 0 would pass the upper limit below without proving anything.
        ASSERT_GT(read, 0) << "the bytes read from files are not told";
        EXPECT_EQ(error, "");
        EXPECT_EQ(members(archive).size(), 6u);
        // Six members of 2 MB make 12 << 20 = 12582912 bytes before any header, while the limit
        // below is 16384 bytes, a 768th of that. Reading through even one member's data would
        // exceed it.
        EXPECT_GT(archive.size, 12 << 20);
        EXPECT_LT(read, 16 * 1024) << read << " bytes read of " << archive.size;
    }
    if (dir.empty())
        GTEST_SKIP() << "none of zip, arc and lha is installed";
}

} // namespace

} // namespace velkor
