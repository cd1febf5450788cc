// devezur: the checks that refuse a file, the sort, the import of a list and the index it
// writes, which the program's own check must accept.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/time.h>

#include "descriptions/build_index.h"
#include "descriptions/description_test_support.h"
#include "descriptions/open_description_files.h"
#include "platform/drives/drive_short_names.h"
#include "support/watchdog.h"

namespace velkor {

namespace desc {

namespace {

// Buckets count from 1 and take four bytes each, lowest byte first, so bucket b starts at 4 * (b -
// 1): bucket 676 is bytes 2700 to 2703, the last of the 2704. Bucket 0 has no position in the file
// and must not be passed, since its offset would be negative.
std::uint32_t positionAt(const std::string& index, int bucket) {
    std::uint32_t v = 0;
    // Goes from the highest byte down, each shift making room for the next lower one. The unsigned
    // char cast keeps a byte above 0x7F from spreading its sign over the bits already gathered.
    for (int i = 3; i >= 0; --i)
        v = v << 8 |
            static_cast<unsigned char>(index[static_cast<std::size_t>(4 * (bucket - 1) + i)]);
    return v;
}

// Judges devezur's output with the program's own reader, so a test fails when the two disagree
// about the format even though the bytes look right.
class DevezurTest : public DescriptionTest {
  protected:
    // The index devezur wrote passes the check Add descriptions makes.
    bool programAccepts(const std::string& name) {
        // A new run for each call, so that positions read from an earlier index cannot take part
        // in the check.
        DescriptionRun run;
        if (!run.file.open(path(name)))
            return false;
        // The index has the base name of the description file: "VELK10.DSC" gives "VELK10.NDX".
        // The cut is at the first dot, so pass a plain name with a single dot.
        std::string indexName = name.substr(0, name.find('.')) + ".NDX";
        // The comparison needs the positions that the read stored in run, so it is made only when
        // the read returned 1.
        bool ok = readDescriptionIndex(path(indexName), run) == 1 &&
                  checkIndexAgainstFile(run) == IndexCheck::Matches;
        run.file.close();
        return ok;
    }
};

// A record takes 25 bytes plus its text, so these start at 0, 30, 60, 91 and 121. AAA is bucket 1,
// both ABC records share bucket 2, and MOON is bucket 12 * 26 + 15 = 327.
TEST_F(DevezurTest, WritesEveryBucketPositionAndTheProgramAcceptsIt) {
    std::string a = record("AAA", "TXT", "first");
    std::string b = record("ABC", "DOC", "second");
    std::string c = record("ABC", "EXE", "third");
    std::string d = record("MOON", "", "fourth");
    // A name starting with a digit belongs to bucket 0, which has no position in the index. It
    // only pushes the others along, so that bucket 1 is not simply zero.
    std::string bytes = record("1ST", "TXT", "digit") + a + b + c + d;
    writeFile(path("VELK10.DSC"), bytes);
    DevezurResult r = devezur({"VELK10"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string index = fileBytes(path("VELK10.NDX"));
    ASSERT_EQ(index.size(), 2704u);
    std::uint32_t atA = static_cast<std::uint32_t>(bytes.find("AAA"));
    // Finds the first of the two ABC records. The bucket must point there, or a scan starting from
    // it would miss ABC.DOC.
    std::uint32_t atB = static_cast<std::uint32_t>(bytes.find("ABC"));
    std::uint32_t atD = static_cast<std::uint32_t>(bytes.find("MOON"));
    EXPECT_EQ(positionAt(index, 1), atA);
    EXPECT_EQ(positionAt(index, 2), atB);
    EXPECT_EQ(positionAt(index, 3), atD) << "an empty bucket points at the next record";
    EXPECT_EQ(positionAt(index, indexBucket("MO")), atD);
    EXPECT_EQ(positionAt(index, indexBucket("MO") + 1), atD)
        << "after the last record every position is a record that can be read";
    EXPECT_EQ(positionAt(index, 676), atD);
    EXPECT_TRUE(programAccepts("VELK10.DSC"));
    EXPECT_NE(r.out.find("VELK10.NDX"), std::string::npos) << r.out;
}

// With no record to point at, the index still has its full 676 positions, and the program's check
// must take zeros as right for an empty file.
TEST_F(DevezurTest, AnEmptyFileGetsAnIndexOfZerosThatIsAccepted) {
    writeFile(path("EMPTY.DSC"), "");
    ASSERT_EQ(devezur({"EMPTY.DSC"}).code, 0);
    EXPECT_EQ(fileBytes(path("EMPTY.NDX")), std::string(2704, '\0'));
    EXPECT_TRUE(programAccepts("EMPTY.DSC"));
}

// Lines count from 1 and the first record is good in each case, so the number must come from the
// record at fault. The second case shows that the extension takes part in the order: TXT may not
// stand before DOC under the same base.
TEST_F(DevezurTest, RefusesTheFirstBadRecordWithItsLineAndWritesNothing) {
    struct Case {
        std::string bytes;
        int line;
        const char* says;
    } cases[] = {
        {record("BBB", "TXT", "x") + record("AAA", "TXT", "y"), 2, "out of order"},
        {record("AAA", "TXT", "x") + record("AAA", "DOC", "y"), 2, "out of order"},
        {record("AAA", "TXT", "x") + "AAB     TXT      930101no cr\n", 2, "CR LF"},
        {record("AAA", "TXT", "x") + record("AAB", "TXT", "y") + "AAC     TXT", 3, "CR LF"},
        {record("AAA", "TXT", "x") + "AAB     TXT\r\n", 2, "shorter"},
    };
    // An old index is put in place first, so that a run which emptied or replaced it before
    // finding the bad record would show up.
    for (const Case& c : cases) {
        writeFile(path("BAD.DSC"), c.bytes);
        writeFile(path("BAD.NDX"), "old index");
        DevezurResult r = devezur({"BAD.DSC"});
        EXPECT_EQ(r.code, 1) << c.bytes;
        EXPECT_NE(r.err.find("line " + std::to_string(c.line) + ":"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(fileBytes(path("BAD.NDX")), "old index") << "nothing is written";
        EXPECT_EQ(fileBytes(path("BAD.DSC")), c.bytes);
    }
}

// Builds 46 records with different names and two called SAME.TXT. The two differ only in their
// text, so their order in the result shows whether the sort is stable.
TEST_F(DevezurTest, SortOrdersAShuffledFileStablyAndIndexesIt) {
    std::vector<std::string> records;
    for (char c1 = 'A'; c1 <= 'Z'; c1 += 3)
        for (char c2 : std::string("09AMZ"))
            records.push_back(record(std::string{c1, c2, 'X'}, "TXT", std::string{c1, c2}));
    records.push_back(record("1", "", "digit"));
    std::string first = record("SAME", "TXT", "first of two");
    std::string second = record("SAME", "TXT", "second of two");
    std::vector<std::string> expected = records;
    expected.push_back(first);
    expected.push_back(second);
    // Only the first 11 characters, base and extension, are the key. Comparing whole records would
    // order the two SAME.TXT records by their text and hide an unstable sort.
    std::stable_sort(
        expected.begin(), expected.end(),
        [](const std::string& a, const std::string& b) { return a.compare(0, 11, b, 0, 11) < 0; });
    // The fixed seed repeats the same shuffle on each run. The two equal names go in afterwards,
    // one near the front and one at the end, so that first surely stands before second in the
    // file.
    std::shuffle(records.begin(), records.end(), std::mt19937(17));
    records.insert(records.begin() + 5, first);
    records.push_back(second);
    std::string shuffled;
    for (const std::string& r : records)
        shuffled += r;
    writeFile(path("MIXED.DSC"), shuffled);
    ASSERT_EQ(devezur({"MIXED"}).code, 1) << "unsorted, it is refused";
    DevezurResult r = devezur({"--sort", "MIXED"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string sorted;
    for (const std::string& e : expected)
        sorted += e;
    EXPECT_EQ(fileBytes(path("MIXED.DSC")), sorted);
    EXPECT_TRUE(programAccepts("MIXED.DSC"));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(tree.root()))
        left.push_back(e.path().filename().string());
    // A folder is listed in no fixed order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"MIXED.DSC", "MIXED.NDX"})) << "no temporary file";
}

TEST_F(DevezurTest, SortNamesAMalformedRecordByItsLineBeforeSortingAndChangesNothing) {
    std::string bytes = record("ZZZ", "TXT", "z") + record("AAA", "TXT", "a") +
                        "BBB     TXT      930101no cr\n" + record("CCC", "TXT", "c");
    writeFile(path("S.DSC"), bytes);
    DevezurResult r = devezur({"--sort", "S.DSC"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 3: the record does not end with CR LF"), std::string::npos) << r.err;
    EXPECT_EQ(fileBytes(path("S.DSC")), bytes);
    EXPECT_FALSE(std::filesystem::exists(path("S.NDX")));
}

TEST_F(DevezurTest, ImportsAListWithContinuationsAndReportsTheBadLines) {
    std::string list = "readme.txt   Read this first\r\n"
                       "GAME.ZIP     A game of moons\n"
                       "             with three levels\n"
                       "             | and a map\n"
                       "\n"
                       "NODESC.TXT\n"
                       "   its continuation goes with it\n"
                       "ABC.C  source\n";
    writeFile(path("FILES.BBS"), list);
    // The records take their date from the list's file time, here 14 February 1993, hence 930214.
    // tm_year counts from 1900 and tm_mon from 0. Noon keeps clear of a change of day.
    struct tm when {};
    when.tm_year = 93;
    when.tm_mon = 1;
    when.tm_mday = 14;
    when.tm_hour = 12;
    std::time_t t = std::mktime(&when);
    tree.touch("FILES.BBS", t);
    DevezurResult r = devezur({"--import", "FILES.BBS", "MOONS"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("line 6:"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("line 7:"), std::string::npos) << r.err;
    // The records come out sorted by name, not in list order. Continuations are joined with one
    // space each, without their indent or the leading "|".
    EXPECT_EQ(fileBytes(path("MOONS.DSC")),
              "ABC     C        930214source\r\n"
              "GAME    ZIP      930214A game of moons with three levels and a map\r\n"
              "README  TXT      930214Read this first\r\n");
    EXPECT_TRUE(programAccepts("MOONS.DSC"));
}

// A list written on this machine: UTF-8, long names, and a name given twice. The names are
// the ones the drive listing gives a folder of these files, so Add descriptions finds them.
TEST_F(DevezurTest, ImportsUtf8AndLongNamesAsTheDriveListsThem) {
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the 7
    // and 6 would become part of \xA9.
    std::vector<std::string> names = {"caf\xC3\xA9"
                                      "76~1.txt",
                                      "Holiday_photo_2019.jpeg", "TOO.LONG.NAME", "readme.txt"};
    std::string list;
    for (const std::string& name : names)
        list += name + "  about " + name + " \xE2\x80\x94 caf\xC3\xA9\n";
    // Differs from readme.txt only in case, so it counts as the same name. The first text is kept
    // and the repeat gets a single warning.
    list += "README.TXT  given again\n";
    writeFile(path("LONG.LST"), list);
    DevezurResult r = devezur({"--import", "LONG.LST", "LONG"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("not a file name"), std::string::npos) << r.err;
    std::size_t warned = r.err.find("README.TXT is given more than once");
    EXPECT_NE(warned, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("README.TXT is given more than once", warned + 1), std::string::npos);

    // The views point into names, which must stay unchanged while they are in use.
    std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<ShortString<12>> shorts;
    makeShortNames(views, shorts);
    // The small e acute becomes the capital, 0x90 in code page 437, a single byte, so the base is
    // exactly 8 characters long.
    ASSERT_EQ(shorts[0].str(), "CAF\x90"
                               "76~1.TXT");
    std::string dsc = fileBytes(path("LONG.DSC"));
    // Turns each short name into the 11 characters that open a record: README.TXT becomes "README
    // TXT". A name without a dot gets a blank extension.
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string shortName = shorts[i].str();
        std::size_t dot = shortName.find('.');
        std::string field = fitted(shortName.substr(0, dot), 8) +
                            fitted(dot == std::string::npos ? "" : shortName.substr(dot + 1), 3);
        EXPECT_NE(dsc.find(field), std::string::npos) << shortName << "\n" << dsc;
    }
    // Descriptions in code page 437; a character it lacks becomes "_".
    EXPECT_NE(dsc.find("about readme.txt _ caf\x82\r\n"), std::string::npos) << dsc;
    EXPECT_EQ(dsc.find("given again"), std::string::npos);
    EXPECT_TRUE(programAccepts("LONG.DSC"));
}

// Code 3 stands for a file that cannot be used and 2 for wrong arguments, while refused contents
// give 1. A description file named without an extension is reported with .DSC added, but a list
// name is taken as typed.
TEST_F(DevezurTest, NamesTheFileItCannotUseAndTheWrongArguments) {
    tree.dir("FOLDER.DSC");
    ASSERT_EQ(::mkfifo(path("FIFO.DSC").c_str(), 0600), 0);
    // Opening a FIFO to read can wait for a writer that never comes, so the watchdog bounds a
    // devezur that opens before it looks at the kind of file.
    Watchdog watchdog(10, "devezur on a FIFO");
    writeFile(path("SECRET.DSC"), record("A", "", "x"));
    ASSERT_EQ(::chmod(path("SECRET.DSC").c_str(), 0), 0);
    // Root may read a file whatever its mode, so the case of the unreadable file is left out when
    // access still succeeds.
    bool root = ::access(path("SECRET.DSC").c_str(), R_OK) == 0;
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"MISSING"}, 3, "MISSING.DSC: no such file"},
        {{"FOLDER.DSC"}, 3, "FOLDER.DSC: is a folder"},
        {{"FIFO.DSC"}, 3, "FIFO.DSC: is not a plain file"},
        {{"--import", "FIFO.DSC", "X"}, 3, "FIFO.DSC: is not a plain file"},
        {{"--import", "NOLIST", "X"}, 3, "NOLIST: no such file"},
        {{}, 2, "Usage"},
        {{"--sort"}, 2, "Usage"},
        {{"--bogus", "X"}, 2, "Usage"},
    };
    for (const Case& c : cases) {
        DevezurResult r = devezur(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    if (!root) {
        DevezurResult r = devezur({"SECRET"});
        EXPECT_EQ(r.code, 3);
        EXPECT_NE(r.err.find("SECRET.DSC: cannot be opened"), std::string::npos) << r.err;
    }
    // Help that was asked for goes to the normal output with code 0, unlike the usage text for
    // wrong arguments, which goes to the error output with code 2.
    DevezurResult help = devezur({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--import LIST FILE"), std::string::npos);
}

// The letters are chosen for trouble: A, B and Z are doubled so that names share buckets, and
// digits, signs, "[" and "a" fall outside A to Z. A count of 0 gives an empty file, and names may
// repeat. The fixed seed makes a failing round repeatable.
TEST_F(DevezurTest, EveryFileItAcceptsPassesTheProgramsCheck) {
    std::mt19937 random(3);
    const std::string letters = "AABBMZZ019.-_[a";
    for (int round = 0; round < 40; ++round) {
        std::string bytes;
        int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            std::string base;
            for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
                base += letters[random() % letters.size()];
            bytes += record(base, "TXT", std::string(random() % 50, 'd'));
        }
        writeFile(path("R.DSC"), bytes);
        DevezurResult r = devezur({"--sort", "R.DSC"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(programAccepts("R.DSC")) << "round " << round;
    }
}

// Runs the built program as a process of its own, which shows that main passes on the arguments
// and the exit code. It starts in the scratch folder because a child process inherits the current
// one.
TEST_F(DevezurTest, TheBuiltToolIndexesAFile) {
    writeFile(path("TOOL.DSC"), record("AAA", "TXT", "x"));
    std::string command = std::string(VELKOR_DEVEZUR) + " TOOL >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(fileBytes(path("TOOL.NDX")).size(), 2704u);
    command = std::string(VELKOR_DEVEZUR) + " NOTHERE >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself, so the code must be taken out
    // of it before comparing with 3.
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

} // namespace

} // namespace desc

} // namespace velkor
