// Find by the long names: the name pattern over the short or the long name, case-blind and
// by characters, and "Multiple copies" by long name and size.
#include <gtest/gtest.h>

#include "catalog/long_name_store.h"
#include "find/find_catalog.h"
#include "find/find_criteria.h"
#include "find/long_name_match.h"

namespace velkor {

namespace {

TEST(LongNameMatch, WildcardsWorkOnCharactersAndLettersOfEitherCase) {
    struct Case {
        const char* pattern; // UTF-8
        const char* name;    // UTF-8, or bytes that are none
        bool matches;
    };
    const Case cases[] = {
        {"*sunset*", "Big Sunset.JPG", true},
        {"*SUNSET*", "big sunset.jpg", true},
        {"*café*", "Le CAFÉ du coin.doc", true},
        {"привет.doc", "Привет.doc", true},
        {"??.txt", "日本.txt", true}, // two characters of three bytes each
        {"??????.txt", "日本.txt", false},
        {"?*photo.jpg", "📷 photo.jpg", true},
        {"? photo.jpg", "📷 photo.jpg", true},
        {"bad?.txt", "bad\xff.txt", true}, // a stray byte is one character
        {"bad.txt", "bad\xff.txt", false},
        {"*", "", false}, // no long name is no match
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbYcZ", false},
        {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LongNamePattern::fromUtf8(c.pattern).matches(c.name), c.matches)
            << c.pattern << " / " << c.name;
    // The Find field holds CP437, upper-cased: "CAFÉ" as 43 41 46 90.
    EXPECT_TRUE(LongNamePattern::fromCp437("*CAF\x90*").matches("le café.doc"));
    EXPECT_TRUE(LongNamePattern::fromCp437("*\x9A"
                                           "BER*")
                    .matches("Über.txt"));
}

class LongNameFindTest : public FindTest {
  protected:
    void SetUp() override {
        FindTest::SetUp();
        setLongName(*readmeTxt, "Read Me First.txt");
        setLongName(*shot, "Sunset über Café.gif");
        setLongName(*notes, "日本語のファイル.txt");
        setLongName(*doom, "📷 photo.jpg");
    }
};

TEST_F(LongNameFindTest, FindByNameMatchesTheShortOrTheLongName) {
    const struct {
        const char* answers;
        Texts files;
    } cases[] = {
        {"*sunset*\r", {"PICS.ZIP", "  SHOT.GIF"}},
        {"*caf\x82*\r", {"PICS.ZIP", "  SHOT.GIF"}}, // typed é, upper-cased by the field
        {"*\x81"
         "ber*\r",
         {"PICS.ZIP", "  SHOT.GIF"}},
        {"read me first.txt\r", {"README.TXT"}}, // without wildcards: the whole long name
        {"????????.TXT\r", {"NOTES.TXT"}},       // eight characters before the extension
        {"? PHOTO.JPG\r", {"DOOM.EXE"}},
        {"README.*\r", {"README", "README.TXT", "PICS.ZIP", "  README.TXT"}}, // short names
    };
    for (const auto& c : cases) {
        runWithAnswers(findByName, c.answers);
        EXPECT_EQ(files(), c.files) << c.answers;
        expectResultsConsistent();
    }
}

TEST_F(LongNameFindTest, CopiesAreFilesOfEqualLongNamesOrNamesAndSizes) {
    // The same photo under three short names: copies by their long name and size.
    SubdirRec* card = addSubdir(backup2, "\\DCIM\\");
    FileRec* onCard = addFile(card, "IMG_20~1.JPG", 5000);
    setLongName(*onCard, "IMG_20230801_100001.jpg");
    FileRec* inFolder = addFile(games2, "IMG_2B~1.JPG", 5000);
    setLongName(*inFolder, "img_20230801_100001.JPG");
    // One short name for two different files: no copies.
    FileRec* strif = addFile(card, "STRIF6~1.H", 10);
    setLongName(*strif, "StringDefs.h");
    FileRec* other = addFile(games2, "STRIF6~1.H", 10);
    setLongName(*other, "StripNonLineTableDebugInfo.h");
    // One long name of another size: no copy either.
    FileRec* bigger = addFile(card, "IMG_2C~1.JPG", 6000);
    setLongName(*bigger, "IMG_20230801_100001.jpg");
    term().key(KeyEsc);
    findMultipleCopies();
    Texts found = files();
    EXPECT_EQ(std::count(found.begin(), found.end(), "IMG_20~1.JPG"), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), "IMG_2B~1.JPG"), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), "IMG_2C~1.JPG"), 0);
    EXPECT_EQ(std::count(found.begin(), found.end(), "STRIF6~1.H"), 0);
    // A.TXT on both backups, with no long name, stay copies by name and size.
    EXPECT_EQ(std::count(found.begin(), found.end(), "A.TXT"), 2);
    expectResultsConsistent();
}

} // namespace

} // namespace velkor
