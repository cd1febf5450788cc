// Looking names up in a description file indexed by devezur: exact names, names without an
// extension, bucket 0, many buckets, the scan continued between lookups, long texts and the
// choice among close matches.
#include <map>

#include "base/keys.h"
#include "descriptions/description_test_support.h"
#include "descriptions/lookup_description.h"
#include "descriptions/open_description_files.h"
#include "ui/colors.h"

namespace velkor {

namespace desc {

namespace {

// Keeps one run for the whole test, because a lookup leaves its last name and stopping place there
// for the next one.
class LookupTest : public DescriptionTest {
  protected:
    // The records must already be in order, since devezur refuses them otherwise. The index is
    // read and checked as a real run needs it before the first lookup.
    void open(const std::string& records) {
        makeIndexed("LOOK.DSC", records);
        ASSERT_TRUE(run.file.open(path("LOOK.DSC")));
        ASSERT_EQ(readDescriptionIndex(path("LOOK.NDX"), run), 1);
        ASSERT_EQ(checkIndexAgainstFile(run), IndexCheck::Matches);
    }
    // The description file is closed before the base class leaves the scratch folder.
    void TearDown() override {
        run.file.close();
        DescriptionTest::TearDown();
    }
    // The description the name gets, lines separated by "|"; "none" without one.
    std::string lookup(const std::string& name) {
        // Only the name is filled in, padded to 12 characters. The lines returned belong to the
        // caller, so they are turned into text first and then freed.
        FileRec file;
        file.name = padded<12>(name);
        DescLine* d = lookupDescription(run, file);
        std::string s = d ? descriptionText(d) : "none";
        freeDescription(d);
        return s;
    }
    DescriptionRun run;
};

// In order of base and then extension, as devezur demands. 0START lies in bucket 0, the four
// records from ABC to ABCD share bucket 2, and ZZTOP is in the last bucket, 676.
std::string spreadRecords() {
    return record("0START", "TXT", "digit first") + record("ABC", "DOC", "abc doc") +
           record("ABC", "EXE", "abc exe") + record("ABC", "TXT", "abc txt") +
           record("ABCD", "", "abcd bare") + record("BZ", "C", "bz c") +
           record("MOON", "ZIP", "moon zip") + record("README", "", "readme bare") +
           record("README", "TXT", "readme txt") + record("ZZTOP", "MP3", "last");
}

// The names expected to give "none" are near misses: a shorter or longer extension, a missing one,
// or lower case. The map keeps its keys sorted, which gives the second loop its name order.
TEST_F(LookupTest, ExactNamesInEveryBucketAndOnlyExactOnes) {
    open(spreadRecords());
    std::map<std::string, std::string> cases = {
        {"0START.TXT", "digit first|"},
        {"ABC.DOC", "abc doc|"},
        {"ABC.TXT", "abc txt|"},
        {"ABCD", "abcd bare|"},
        {"BZ.C", "bz c|"},
        {"MOON.ZIP", "moon zip|"},
        {"README", "readme bare|"},
        {"README.TXT", "readme txt|"},
        {"ZZTOP.MP3", "last|"},
        {"ABC.TX", "none"},
        {"ABC", "none"},
        {"README.DOC", "none"},
        {"AAAA.TXT", "none"},
        {"ZZZZ", "none"},
        {"0START", "none"},
        {"moon.zip", "none"},
        {"BZ.CC", "none"},
    };
    // Each alone, from a fresh run, and then all in name order in one run.
    for (const auto& [name, expected] : cases) {
        // A last name starting with \xFF ranks after the names looked up, so the next lookup
        // counts as a step back and starts from the index instead of the stopping place.
        run.lastName = "\xFF          ";
        EXPECT_EQ(lookup(name), expected) << name;
    }
    run.lastName = "\xFF          ";
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(lookup(name), expected) << name << " after the others";
}

// The records start at 0, 28, 56 and 86, so finding AAB.TXT leaves stopRecord at 28.
TEST_F(LookupTest, ANameInTheSameBucketContinuesFromWhereTheLastLookupStopped) {
    std::string bytes = record("AAA", "TXT", "one") + record("AAB", "TXT", "two") +
                        record("AAC", "TXT", "three") + record("AB", "", "next bucket");
    open(bytes);
    EXPECT_EQ(lookup("AAB.TXT"), "two|");
    EXPECT_EQ(run.stopRecord, static_cast<std::int64_t>(bytes.find("AAB")));
    // With the bucket's index position spoiled, only the continued scan finds the names.
    run.index[1] = static_cast<std::int64_t>(bytes.find("AB  "));
    // AAB repeats the last name and AAC follows it in the same bucket, so both scans go on from
    // stopRecord and do not use index[1]. AAA is a step back and must use it, and so finds
    // nothing.
    EXPECT_EQ(lookup("AAB.TXT"), "two|");
    EXPECT_EQ(lookup("AAC.TXT"), "three|");
    EXPECT_EQ(lookup("AAA.TXT"), "none") << "a name before the last starts at the index";
}

TEST_F(LookupTest, ALongMemberNameBeforeAShorterOneWithTheSameBaseIsStillFound) {
    // In the catalogue's order VERYLONG.TXT comes before VERYLONGNAME (base VERYLONG, no
    // extension), which the file holds before it.
    open(record("VERYLONG", "", "bare") + record("VERYLONG", "TXT", "text"));
    // The match is the second record, at 29. If the next scan began there it would miss the bare
    // record at 0, so the stopping place must stay on the first record with the base.
    EXPECT_EQ(lookup("VERYLONG.TXT"), "text|");
    EXPECT_EQ(lookup("VERYLONGNAME"), "bare|");
}

// 100 characters give lines of 40, 40 and 20. Of 300 characters 255 are kept, six lines of 40 and
// one of 15, and the seven "|" make the size 262. Exactly 40 characters must not leave an empty
// second line.
TEST_F(LookupTest, TextIsCutIntoLinesOf40AtTheFirstCarriageReturnAndAt255) {
    std::string hundred;
    // The letters run on through the alphabet, so a character lost or doubled at a cut would show.
    for (int i = 0; i < 100; ++i)
        hundred += static_cast<char>('a' + i % 26);
    std::string bytes = record("AAA", "", "") + record("AAB", "", hundred) +
                        record("AAC", "", std::string(300, 'x')) +
                        record("AAD", "", "before\rafter") +
                        record("AAE", "", std::string(40, 'y'));
    open(bytes);
    EXPECT_EQ(lookup("AAA"), "|") << "an empty text is one empty line";
    EXPECT_EQ(lookup("AAB"), hundred.substr(0, 40) + "|" + hundred.substr(40, 40) + "|" +
                                 hundred.substr(80) + "|");
    std::string cut = lookup("AAC");
    EXPECT_EQ(cut.size(), 255u + 7u) << "255 characters in 7 lines";
    EXPECT_EQ(lookup("AAD"), "before|");
    EXPECT_EQ(lookup("AAE"), std::string(40, 'y') + "|");
}

TEST_F(LookupTest, AFileWithoutLineEndsKeepsEachTextToItsOwnRecord) {
    // Written with LF only: the text stops at the record's end, not at the next CR.
    std::string bytes = record("AAA", "", "first");
    // Takes out the CR and leaves the LF, so the first record is 29 bytes long. devezur would
    // refuse this file, so it is opened directly and no index is read.
    bytes.erase(bytes.size() - 2, 1);
    bytes += record("AAB", "", "second");
    writeFile(path("LF.DSC"), bytes);
    ASSERT_TRUE(run.file.open(path("LF.DSC")));
    EXPECT_EQ(lookup("AAA"), "first|");
    EXPECT_EQ(lookup("AAB"), "second|");
}

// Two records share the base ABC and ABD does not, so a lookup of ABC.TXT has two candidates and
// no exact match.
class CloseMatchTest : public LookupTest {
  protected:
    void SetUp() override {
        LookupTest::SetUp();
        open(record("ABC", "DOC", "the document", "MARK01", "930214") +
             record("ABC", "EXE", std::string(40, 'e') + "second line", "MARK02", "911231") +
             record("ABD", "TXT", "other"));
        run.selectCloseMatches = true;
    }
};

TEST_F(CloseMatchTest, OffersTheRecordsWithTheBaseAndEscGivesNone) {
    std::map<int, std::string> seen;
    std::uint8_t highlighted = 0, plain = 0;
    // The browser is gone by the time lookup returns, so the screen has to be captured just before
    // a key is read. Row 2 describes the highlighted candidate, and rows 5 and 6 hold the two
    // texts.
    term().beforeKey = [&](int n) {
        highlighted = screenAttrAt(2, 5);
        plain = screenAttrAt(2, 6);
        seen[n] = screenRow(2) + "\n" + screenRow(5) + "\n" + screenRow(6) + "\n" + screenRow(24) +
                  "\n" + screenRow(25);
    };
    term().key(KeyEsc);
    EXPECT_EQ(lookup("ABC.TXT"), "none");
    const std::string& s = seen[0];
    EXPECT_NE(s.find("Description file had extension DOC"), std::string::npos) << s;
    EXPECT_EQ(highlighted, color(MenuSelected));
    EXPECT_EQ(plain, color(NormalText));
    EXPECT_NE(s.find(" the document"), std::string::npos) << s;
    EXPECT_NE(s.find(" " + std::string(40, 'e') + "second line"), std::string::npos) << s;
    EXPECT_NE(s.find(" 02/14/93 MARK01"), std::string::npos) << s;
    EXPECT_NE(s.find("Select closest match to add for ABC.TXT"), std::string::npos) << s;
    EXPECT_EQ(s.find("[F9]details"), std::string::npos) << s;
    // The message is 30 characters long and centred: half of it, 15, lies before index 39, so it
    // starts at index 24.
    EXPECT_EQ(screenRow(13).find("Searching for description for:"), 39u - 15u);
    EXPECT_EQ(liveRecordCount(), 0u) << "the candidates' descriptions are freed";
}

// The first key moves the bar from DOC to EXE. It takes two reads, so seen[2] is the screen just
// before Enter.
TEST_F(CloseMatchTest, EnterTakesTheChosenCandidate) {
    std::map<int, std::string> seen;
    term().beforeKey = [&](int n) { seen[n] = screenRow(2) + "\n" + screenRow(24); };
    term().extended(80);
    term().key(KeyEnter);
    EXPECT_EQ(lookup("ABC.TXT"), std::string(40, 'e') + "|second line|");
    EXPECT_NE(seen[2].find("Description file had extension EXE"), std::string::npos) << seen[2];
    EXPECT_NE(seen[2].find("12/31/91 MARK02"), std::string::npos) << seen[2];
    EXPECT_EQ(liveRecordCount(), 0u);
    // The scan stays on the first record with the base, so the next name finds its own.
    EXPECT_EQ(lookup("ABD.TXT"), "other|");
}

// ABC.DOC comes first in the file, so the scan must look at the other records with the base before
// it offers a choice. With the choice switched off the result is the same.
TEST_F(CloseMatchTest, AnExactRecordNeedsNoChoiceAfterOthersWithTheBase) {
    EXPECT_EQ(lookup("ABC.EXE"), std::string(40, 'e') + "|second line|");
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(term().keysRead, 0) << "no browser was shown";
    EXPECT_EQ(run.stopRecord, 0) << "the scan stays on the first record with the base";
    run.selectCloseMatches = false;
    EXPECT_EQ(lookup("ABC.EXE"), std::string(40, 'e') + "|second line|");
}

// The list has 22 places. Once it is full, each further candidate takes the last place, so the
// records numbered 21 to 28 are lost and 29 remains. Numbering from 100 keeps three digits, so the
// extensions sort in number order.
TEST_F(LookupTest, MoreThan22CloseMatchesKeepTheFirst21AndTheLast) {
    std::string bytes;
    for (int i = 0; i < 30; ++i)
        bytes += record("MANY", std::to_string(100 + i), "text " + std::to_string(i));
    open(bytes);
    run.selectCloseMatches = true;
    std::string counter;
    // Overwritten at each key, so what stays is the counter as it stood just before Enter, with
    // the last candidate chosen.
    term().beforeKey = [&](int) { counter = screenText(24, 57, 80); };
    term().extended(117); // Ctrl+End: the last candidate
    term().key(KeyEnter);
    EXPECT_EQ(lookup("MANY.ZZZ"), "text 29|");
    EXPECT_NE(counter.find("22/22"), std::string::npos) << counter;
}

} // namespace

} // namespace desc

} // namespace velkor
