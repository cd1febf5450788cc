// Short names of host names: the 8.3 form, the stable generated form, uniqueness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/drives/drive_short_names.h"

namespace velkor {

namespace {

std::vector<std::string> shortNamesOf(const std::vector<std::string>& names) {
    std::vector<std::string_view> views(names.begin(), names.end());
    std::vector<ShortString<12>> out;
    makeShortNames(views, out);
    std::vector<std::string> result;
    for (const auto& s : out)
        result.push_back(s.str());
    return result;
}

struct Case {
    std::vector<std::string> longNames;
    std::vector<std::string> shortNames;
};

} // namespace

// A generated name: the front (up to 4 characters), 2 upper-case hex digits, the tail.
void expectGenerated(const std::string& s, const std::string& front, const std::string& tail) {
    ASSERT_EQ(s.size(), front.size() + 2 + tail.size()) << s;
    EXPECT_EQ(s.substr(0, front.size()), front) << s;
    for (std::size_t i = front.size(); i < front.size() + 2; ++i)
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(s[i])) && !std::islower(s[i])) << s;
    EXPECT_EQ(s.substr(front.size() + 2), tail) << s;
}

TEST(ShortNames, ValidNamesAreKeptUpperCased) {
    const std::vector<Case> cases = {
        {{"readme.txt"}, {"README.TXT"}},
        {{"Makefile"}, {"MAKEFILE"}},
        {{"A.B"}, {"A.B"}},
        {{"caf\xC3\xA9.txt"}, {"CAF\x90.TXT"}},
        {{"LONGFI~1.TXT"}, {"LONGFI~1.TXT"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortNamesOf(c.longNames), c.shortNames) << "first name: " << c.longNames[0];
}

TEST(ShortNames, OtherNamesGetFourCharactersAHashAndTheNumber) {
    struct Generated {
        std::string longName, front, tail;
    };
    const std::vector<Generated> cases = {
        {"longfilename.txt", "LONG", "~1.TXT"},
        {"my file.tar.gz", "MYFI", "~1.GZ"},
        {"a b.c", "AB", "~1.C"},
        {"a..b", "A", "~1.B"},
        {".bashrc", "BASH", "~1"},
        {"archive.tar.gzip", "ARCH", "~1.GZI"},
        {"name.", "NAME", "~1"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "__", "~1.TXT"},
        {"a\xFF.txt", "A_", "~1.TXT"},
        {"a\x01"
         "b",
         "A_B", "~1"},
        {"a+b.txt", "A_B", "~1.TXT"},
        {"x[1].c", "X_1_", "~1.C"},
        {"   ", "_", "~1"},
    };
    for (const Generated& c : cases)
        expectGenerated(shortNamesOf({c.longName})[0], c.front, c.tail);
    // The hash is of the whole long name: names that share their first characters differ.
    auto two = shortNamesOf({"longfilename1.txt", "longfilename2.txt"});
    EXPECT_NE(two[0], two[1]);
    EXPECT_EQ(two[0], shortNamesOf({"longfilename1.txt"})[0]);
}

// Whole directories with every short name spelled out, the hash digits too: names already
// upper-case 8.3, names that only differ in case, generated names and a valid name that
// takes a generated one's first choice.
TEST(ShortNames, DirectoriesGetExactlyTheseNames) {
    const std::vector<Case> cases = {
        {{"Report for 2010 - part 12345.docx", "Report for 2011 - part 12346.text", "F000123.TXT",
          "f000124.dat", "Folder number 3", "SUB01", "README", "readme", "ReadMe.txt",
          "README.TXT"},
         {"REPO3F~1.DOC", "REPO70~1.TEX", "F000123.TXT", "F000124.DAT", "FOLD41~1", "SUB01",
          "README", "READ4A~1", "READ1B~1.TXT", "README.TXT"}},
        {{"longfilename.txt", "my file.tar.gz", ".bashrc", "archive.tar.gzip", "name.", "a b.c",
          "x[1].c", "caf\xC3\xA9.txt", "\xE6\x97\xA5\xE6\x9C\xAC.txt", "LONGFI~1.TXT",
          "LONG41~1.TXT", "longfilename.TXT"},
         {"LONG41~2.TXT", "MYFI67~1.GZ", "BASHA2~1", "ARCH9D~1.GZI", "NAMEE5~1", "ABCB~1.C",
          "X_1_A5~1.C", "CAF\x90.TXT", "__FA~1.TXT", "LONGFI~1.TXT", "LONG41~1.TXT",
          "LONG6F~1.TXT"}},
        {{"A.B", "a.b", "Makefile", "makefile", "MAKEFILE.", "CON", "a~1", "A~1.X"},
         {"A.B", "A62~1.B", "MAKEFILE", "MAKE5E~1", "MAKED3~1", "CON", "A~1", "A~1.X"}},
        {{"abc.txt", "ABC.TXT", "Abc.Txt", "ABC", "abc"},
         {"ABCF5~1.TXT", "ABC.TXT", "ABC94~1.TXT", "ABC", "ABCBF~1"}},
        {{"ABC.TXT", "abc.txt", "SUB01", "SUB02"}, {"ABC.TXT", "ABCF5~1.TXT", "SUB01", "SUB02"}},
        // At the edges of 8.3: 12 characters, a base or an extension one too long, two dots.
        {{"ABCDEFGH.TXT", "ABCDEFGHI.TX", "ABCDEFG.TXTX", "ABCDEFGHI", "ABCDEFGH", "A.B.C", ".ABC",
          "ABC."},
         {"ABCDEFGH.TXT", "ABCDF3~1.TX", "ABCDA1~1.TXT", "ABCD23~1", "ABCDEFGH", "AB46~1.C",
          "ABC00~1", "ABC09~1"}},
        // Converted to CP437 first: an upper-case name and a lower-case one that meet there.
        {{"CAF\xC3\x89.TXT", "caf\xC3\xA9.txt", "\xC3\x89T\xC3\x89", "x\xE2\x82\xAC.txt"},
         {"CAF\x90.TXT", "CAF\22078~1.TXT", "\x90T\x90", "X_FA~1.TXT"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortNamesOf(c.longNames), c.shortNames) << "first name: " << c.longNames[0];
}

TEST(ShortNames, AFileKeepsItsShortNameWhenOtherNamesComeAndGo) {
    struct Change {
        std::vector<std::string> before, after;
    };
    const std::vector<Change> changes = {
        // The folder that moved descriptions onto other files.
        {{"changelog.Debian.gz", "changelog.gz"},
         {"changelog.Debian.gz", "changelog.gz", "changelog.Aaa.gz"}},
        {{"readme.txt", "Readme.md", "notes.markdown"}, {"readme.txt", "notes.markdown"}},
        {{"longfilename1.txt", "longfilename2.txt", "longfilename3.txt"},
         {"longfilename0.txt", "longfilename2.txt", "longfilename3.txt"}},
        {{"Report 2019.doc", "Report 2020.doc"}, {"Report 2020.doc", "report 2021.doc", "a.doc"}},
    };
    for (const Change& c : changes) {
        auto before = shortNamesOf(c.before);
        auto after = shortNamesOf(c.after);
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            for (std::size_t j = 0; j < c.after.size(); ++j) {
                if (c.before[i] == c.after[j]) {
                    EXPECT_EQ(before[i], after[j]) << c.before[i];
                }
            }
        }
    }
}

TEST(ShortNames, ACollisionNumbersInTheByteOrderOfTheLongNames) {
    // Two long names whose generated names are the same: same first 4 characters and the
    // same 2 hex digits of their hashes.
    std::string first = "collide0.longext", second;
    std::string alone = shortNamesOf({first})[0];
    for (int i = 1; i < 100000 && second.empty(); ++i) {
        std::string name = "collide" + std::to_string(i) + ".longext";
        if (shortNamesOf({name})[0] == alone)
            second = name;
    }
    ASSERT_FALSE(second.empty());
    auto both = shortNamesOf({second, first});
    EXPECT_EQ(both[1], alone);
    EXPECT_EQ(both[0], alone.substr(0, 6) + "~2.LON");
    // A name that takes a generated name as its own valid 8.3 name keeps it.
    auto taken = shortNamesOf({first, alone});
    EXPECT_EQ(taken[1], alone);
    EXPECT_EQ(taken[0], alone.substr(0, 6) + "~2.LON");
}

TEST(ShortNames, TenCollisionsShortenTheFront) {
    std::vector<std::string> names;
    std::string alone = shortNamesOf({"collide0.longext"})[0];
    for (int i = 0; i < 200000 && names.size() < 10; ++i) {
        std::string name = "collide" + std::to_string(i) + ".longext";
        if (shortNamesOf({name})[0] == alone)
            names.push_back(name);
    }
    ASSERT_EQ(names.size(), 10u);
    auto shorts = shortNamesOf(names);
    std::set<std::string> distinct(shorts.begin(), shorts.end());
    EXPECT_EQ(distinct.size(), 10u);
    EXPECT_EQ(distinct.count(alone.substr(0, 5) + "~10.LON"), 1u);
}

TEST(ShortNames, UniqueAndIndependentOfListingOrder) {
    std::vector<std::string> names;
    for (int i = 0; i < 600; ++i)
        names.push_back("Report of the year " + std::to_string(i) + ".text");
    for (int i = 0; i < 50; ++i)
        names.push_back("report" + std::to_string(i) + ".TXT");
    names.push_back("REPORT1.TXT"); // differs from one above only in case
    auto shorts = shortNamesOf(names);
    std::set<std::string> distinct(shorts.begin(), shorts.end());
    EXPECT_EQ(distinct.size(), names.size());
    for (const auto& s : shorts)
        EXPECT_LE(s.size(), 12u) << s;

    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<std::string> shuffled;
    for (std::size_t i : order)
        shuffled.push_back(names[i]);
    auto again = shortNamesOf(shuffled);
    for (std::size_t k = 0; k < order.size(); ++k)
        EXPECT_EQ(again[k], shorts[order[k]]) << shuffled[k];
}

// Thousands of names that share their start run through every width of number; each
// takes the lowest number free for its front, whatever 8.3 names took some of them first.
TEST(ShortNames, ManyNamesWithACommonStartTakeTheLowestFreeNumbers) {
    std::vector<std::string> names;
    for (int i = 0; i < 6000; ++i)
        names.push_back("file" + std::to_string(100000 + i) + ".dat");
    for (const char* taken : {"FILE~100.DAT", "FILE~101.DAT", "FIL~1000.DAT", "FILE~1.DAT"})
        names.push_back(taken);
    auto shorts = shortNamesOf(names);
    std::set<std::string> distinct(shorts.begin(), shorts.end());
    ASSERT_EQ(distinct.size(), names.size());
    for (const std::string& s : shorts) {
        ASSERT_LE(s.size(), 12u) << s;
        std::size_t tilde = s.find('~');
        if (tilde == std::string::npos || s == "FILE~1.DAT")
            continue;
        std::string digits = s.substr(tilde + 1, s.find('.') - tilde - 1);
        int number = std::stoi(digits);
        int lowest = static_cast<int>(std::pow(10, digits.size() - 1));
        for (int k = lowest; k < number; ++k)
            EXPECT_EQ(distinct.count(s.substr(0, tilde + 1) + std::to_string(k) + ".DAT"), 1u)
                << s << " leaves ~" << k << " free";
    }
    EXPECT_EQ(distinct.count("FILE~102.DAT"), 1u);
    EXPECT_EQ(distinct.count("FIL~1001.DAT"), 1u);
}

} // namespace velkor
