// Short names of host names: the 8.3 form, the VFAT numbering, uniqueness and stability.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/drive_short_names.h"

namespace velkor {

namespace {

// Checks the 8.3 names that makeShortNames gives to lists of long names. shortNamesOf feeds the
// three tests: it hands the long names over as views and copies the answer into plain strings,
// where entry i belongs to long name i. One test compares a table of names with their expected
// forms, one follows a basis past its fourth number, and one shows with 651 names that the results
// are distinct and do not depend on the order of the list.
std::vector<std::string> shortNamesOf(const std::vector<std::string>& names) {
    // The views point into names, which has to stay alive and unchanged until makeShortNames
    // returns.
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

// Numbers do not follow the listing: longfilename2 comes first in its case and still gets ~2. Of
// two names that differ in case, the one already in capitals keeps the plain form.
TEST(ShortNames, FollowTheVfatRules) {
    const std::vector<Case> cases = {
        {{"readme.txt"}, {"README.TXT"}},
        {{"Makefile"}, {"MAKEFILE"}},
        {{"A.B"}, {"A.B"}},
        {{"longfilename.txt"}, {"LONGFI~1.TXT"}},
        {{"longfilename2.txt", "longfilename1.txt"}, {"LONGFI~2.TXT", "LONGFI~1.TXT"}},
        {{"readme.txt", "README.TXT"}, {"README~1.TXT", "README.TXT"}},
        {{"my file.tar.gz"}, {"MYFILE~1.GZ"}},
        {{"a b.c"}, {"AB~1.C"}},
        {{"a..b"}, {"A~1.B"}},
        {{".bashrc"}, {"BASHRC~1"}},
        {{"archive.tar.gzip"}, {"ARCHIV~1.GZI"}},
        {{"name."}, {"NAME~1"}},
        {{"caf\xC3\xA9.txt"}, {"CAF\x90.TXT"}},
        {{"\xE6\x97\xA5\xE6\x9C\xAC.txt"}, {"__~1.TXT"}},
        {{"a\xFF.txt"}, {"A_~1.TXT"}},
        {{"a\x01"
          "b"},
         {"A_B~1"}},
        {{"a+b.txt", "x[1].c"}, {"A_B~1.TXT", "X_1_~1.C"}},
        {{"LONGFI~1.TXT", "longfilename.txt"}, {"LONGFI~1.TXT", "LONGFI~2.TXT"}},
        {{"   "}, {"_~1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortNamesOf(c.longNames), c.shortNames) << "first name: " << c.longNames[0];
}

TEST(ShortNames, FifthNameOfABasisGetsTheHashedForm) {
    std::vector<std::string> names;
    for (int i = 1; i <= 6; ++i)
        names.push_back("longname" + std::to_string(i) + ".doc");
    auto shorts = shortNamesOf(names);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shorts[static_cast<std::size_t>(i)], "LONGNA~" + std::to_string(i + 1) + ".DOC");
    for (int i = 4; i < 6; ++i) {
        const std::string& s = shorts[static_cast<std::size_t>(i)];
        // Two letters, four hex digits, ~1 and .DOC make 2 + 4 + 2 + 4 = 12 characters.
        ASSERT_EQ(s.size(), 12u) << s;
        EXPECT_EQ(s.substr(0, 2), "LO");
        EXPECT_TRUE(std::all_of(s.begin() + 2, s.begin() + 6, [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) && !std::islower(c);
        })) << s;
        EXPECT_EQ(s.substr(6), "~1.DOC");
    }
    // Both end in ~1.DOC, so the hex digits have to tell them apart.
    EXPECT_NE(shorts[4], shorts[5]);
}

TEST(ShortNames, UniqueAndIndependentOfListingOrder) {
    std::vector<std::string> names;
    for (int i = 0; i < 600; ++i)
        names.push_back("Report of the year " + std::to_string(i) + ".text");
    // Even report49 has just eight characters, so these fit 8.3 without a number.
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
    // order[k] is the old index of the name now at k, so again[k] must equal shorts[order[k]].
    auto again = shortNamesOf(shuffled);
    for (std::size_t k = 0; k < order.size(); ++k)
        EXPECT_EQ(again[k], shorts[order[k]]) << shuffled[k];
}

} // namespace velkor
