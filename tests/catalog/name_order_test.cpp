// The name ordering and the table sort, checked against a plain recursive quicksort.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "support/program_test.h"

namespace velkor {

namespace {

// Checks compareNames on chosen pairs, then holds the table sorts to two models: the recursive
// referenceSort for sortTable on a range, and std::stable_sort for sortWholeTable. The fixture
// fills catalog.fileTable with pool records and keeps the same pointers in a list, through which
// they are released. The comparisons with the models go by pointer, not by name, so records with
// equal names must also land in the same places. Tests that loop over big inputs release and clear
// the list after each round; the others leave that to TearDown.
int sign(std::strong_ordering order) {
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

TEST(CompareNames, OrdersByUnsignedCodesWithShorterPrefixFirst) {
    struct Case {
        std::string a, b;
        int expected;
    };
    // One character of code 128. Read as a signed char it would be -128 and sort before 'Z' at 90.
    const std::string hi8 = "\x80";
    const std::vector<Case> cases = {
        {"README      ", "README.TXT  ", -1}, // space before the dot
        {"README.TXT  ", "READMEX     ", -1},
        {"A-B.C       ", "A.B         ", -1}, // '-' 45 before '.' 46
        {"A.B         ", "AA.B        ", -1}, // '.' 46 before 'A' 65
        {"ZZ.TXT      ", "_A.TXT      ", -1}, // 'Z' 90 before '_' 95
        {"\\", "\\A\\", -1},                  // a prefix is less
        {"\\AB\\", "\\A\\B\\", -1},           // 'B' 66 before '\' 92
        {"abc", "ABC", 1},                    // no case folding
        {"Z", hi8, -1},                       // codes above 127 are not negative
        {"", "", 0},
        {"", "A", -1},
        {"SAME", "SAME", 0},
        {"\\A\\LONG\\PATH\\THAT\\IS\\", "\\A\\LONG\\PATH\\THAT\\IS\\", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sign(compareNames(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
        // The swapped pair must give the opposite sign, so a comparison that always favours one
        // side cannot pass; for equal pairs the negated 0 is still 0.
        EXPECT_EQ(sign(compareNames(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
    }
}

// The head keeps 23 characters, which here end just after SOURCE, so the parts that differ are cut
// off and the order cannot tell the two paths apart.
TEST(CompareNames, PathsEqualInTheirFirst23CharactersCompareEqualAsHeads) {
    SubdirRec a, b;
    a.pathHead = "\\PROJECTS\\VELKOR\\SOURCE\\ONE\\";
    b.pathHead = "\\PROJECTS\\VELKOR\\SOURCE\\TWO\\";
    EXPECT_EQ(a.pathHead.size(), 23u);
    EXPECT_EQ(compareNames(a.pathHead, b.pathHead), std::strong_ordering::equal);
}

// The described procedure, written as plainly as it reads, on a 1-based vector.
void referenceSort(std::vector<FileRec*>& t, int first, int last) {
    // Also ends the recursion when the pivot lands at an end of the range: with i equal to first,
    // the left call gets last = first - 1.
    if (first >= last)
        return;
    auto key = [&](int k) { return t[static_cast<std::size_t>(k)]->name.view(); };
    // The last record supplies the pivot and stays in place until the swap after the loop, because
    // the downward scan steps past it before any exchange.
    std::string pivot(key(last));
    int i = first, j = last;
    do {
        // Both scans pass over keys equal to the pivot, so the loop exchanges only a greater key
        // on the left with a lesser one on the right. This decides where equal names end up.
        while (i < j && compareNames(key(i), pivot) <= 0)
            ++i;
        while (j > i && compareNames(key(j), pivot) >= 0)
            --j;
        if (i < j)
            std::swap(t[static_cast<std::size_t>(i)], t[static_cast<std::size_t>(j)]);
    } while (i < j);
    // Here i equals j, and the record there is greater than the pivot or is the pivot itself. For
    // C, B, A the pivot A meets i = j = 1 and the swap gives A, B, C.
    std::swap(t[static_cast<std::size_t>(i)], t[static_cast<std::size_t>(last)]);
    // The two ranges do not overlap, so the order of the calls cannot change the result.
    if (i - first < last - i) {
        referenceSort(t, first, i - 1);
        referenceSort(t, i + 1, last);
    } else {
        referenceSort(t, i + 1, last);
        referenceSort(t, first, i - 1);
    }
}

class SortTableTest : public ProgramTest {
  protected:
    // The pool records are held by raw pointers, so whatever a test has left in the list is given
    // back here.
    void TearDown() override {
        for (FileRec* rec : records)
            releaseRecord(rec);
    }
    // Fills the FileTable with records of the given names, in that order.
    void fill(const std::vector<std::string>& names) {
        // Clearing the table drops only its pointers. Records of an earlier fill stay in the list
        // and are still released later.
        catalog.fileTable.clear();
        for (const auto& name : names) {
            FileRec* rec = newFileRec();
            rec->name = padded<12>(name);
            records.push_back(rec);
            catalog.fileTable.append(rec);
        }
    }
    std::vector<FileRec*> entries() const {
        return std::vector<FileRec*>(catalog.fileTable.begin(), catalog.fileTable.end());
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Cuts the padding at the first blank; a name that fills all 12 characters has none, and
        // find then returns npos, which keeps the whole name.
        for (FileRec* rec : catalog.fileTable)
            out.push_back(std::string(rec->name.view().substr(0, rec->name.view().find(' '))));
        return out;
    }
    // Sorts range first..last both ways and compares which record stands where.
    void expectSameAsReference(int first, int last, const std::string& what) {
        // The null takes index 0, so that positions in the vector match the 1-based positions of
        // the table.
        std::vector<FileRec*> expected{nullptr};
        for (FileRec* rec : catalog.fileTable)
            expected.push_back(rec);
        referenceSort(expected, first, last);
        sortTable(catalog.fileTable, first, last);
        std::vector<FileRec*> got = entries();
        // Compares the whole table, so a record moved outside first..last fails too. A failed
        // ASSERT leaves only this helper, and the caller goes on to release its records.
        ASSERT_TRUE(std::equal(got.begin(), got.end(), expected.begin() + 1)) << what;
    }
    std::vector<FileRec*> records;
};

TEST_F(SortTableTest, SmallRanges) {
    struct Case {
        std::vector<std::string> input;
        int first, last;
        std::vector<std::string> expected;
    };
    // Ranges are 1-based and include both ends. In the README case the order is decided at the
    // seventh character: blank 32, '.' 46, 'X' 88.
    const std::vector<Case> cases = {
        {{}, 1, 0, {}},
        {{"B"}, 1, 1, {"B"}},
        {{"B", "A"}, 1, 2, {"A", "B"}},
        {{"A", "B"}, 1, 2, {"A", "B"}},
        {{"C", "B", "A"}, 1, 3, {"A", "B", "C"}},
        {{"C", "B", "A"}, 2, 1, {"C", "B", "A"}},           // first greater than last
        {{"D", "C", "B", "A"}, 2, 3, {"D", "B", "C", "A"}}, // outside the range untouched
        {{"READMEX", "README.TXT", "README"}, 1, 3, {"README", "README.TXT", "READMEX"}},
        // Codes above 127 come after the letters, in the last bytes of a name too.
        {{"\x81X", "ZZ", "ABCDEFGH.\x9A", "ABCDEFGH.Z"},
         1,
         4,
         {"ABCDEFGH.Z", "ABCDEFGH.\x9A", "ZZ", "\x81X"}},
    };
    for (const auto& c : cases) {
        fill(c.input);
        sortTable(catalog.fileTable, c.first, c.last);
        EXPECT_EQ(names(), c.expected);
    }
}

// In a sorted range the upward scan passes equal keys as well and reaches last, so each pivot
// swaps with itself and no record moves.
TEST_F(SortTableTest, SortedRangeIsLeftAsItIsEvenWithEqualKeys) {
    fill({"A", "B", "B", "B", "C", "D", "D"});
    std::vector<FileRec*> before = entries();
    sortTable(catalog.fileTable, 1, catalog.fileTable.count());
    EXPECT_EQ(entries(), before);
}

TEST_F(SortTableTest, SameOrderAsTheDescribedProcedureOnRandomInputs) {
    // A fixed seed gives the same inputs on every run, so a failing round can be repeated by its
    // number.
    std::mt19937 rng(12345);
    for (int round = 0; round < 3000; ++round) {
        // n runs from 0 to 59; with 0 the range is 1..0, which must be accepted as empty.
        const int n = static_cast<int>(rng() % 60);
        const int alphabet = 1 + static_cast<int>(rng() % 8); // few letters: many equal keys
        std::vector<std::string> input;
        for (int k = 0; k < n; ++k) {
            std::string name;
            const int len = 1 + static_cast<int>(rng() % 2);
            for (int c = 0; c < len; ++c)
                name += static_cast<char>('A' + rng() % alphabet);
            input.push_back(name);
        }
        // Some rounds start from orders the quicksort is weak on.
        switch (round % 5) {
        case 1:
            std::sort(input.begin(), input.end());
            break;
        case 2:
            // Sorting through reverse iterators leaves the names in descending order.
            std::sort(input.rbegin(), input.rend());
            break;
        case 3:
            std::sort(input.begin(), input.end());
            // An empty list has no front or back to swap.
            if (n > 1)
                std::swap(input.front(), input.back());
            break;
        default:
            break;
        }
        fill(input);
        int first = 1, last = n;
        // Sorts 2..n-2, so the first record and the last two must stay put. The smallest n here,
        // 5, still leaves the two records 2..3.
        if (round % 7 == 6 && n > 4) {
            first = 2;
            last = n - 2;
        }
        expectSameAsReference(first, last, "round " + std::to_string(round));
        for (FileRec* rec : records)
            releaseRecord(rec);
        // Without this TearDown would release the same records a second time.
        records.clear();
    }
}

TEST_F(SortTableTest, SameOrderAsTheDescribedProcedureOnLongDegradingInputs) {
    // Long enough for the quicksort to degrade: distinct keys, and keys with duplicates.
    const int n = 3000;
    for (int variant = 0; variant < 4; ++variant) {
        std::vector<std::string> input;
        for (int k = 0; k < n; ++k) {
            // Division gives runs of three, such as 2999, 2998 and 2997 all becoming 999; only the
            // ends differ, with 1000 once and 0 twice.
            int v = variant % 2 == 0 ? n - k : (n - k) / 3; // descending; with triples
            char buf[16];
            // The leading zeros make name order follow number order: F00999 comes before F01000.
            std::snprintf(buf, sizeof buf, "F%05d", v);
            input.push_back(buf);
        }
        // Variant 2 thus climbs from 1501 to 3000 and then falls from 1500 to 1.
        if (variant >= 2) // organ pipe: up then down
            std::reverse(input.begin(), input.begin() + n / 2);
        fill(input);
        expectSameAsReference(1, n, "variant " + std::to_string(variant));
        for (FileRec* rec : records)
            releaseRecord(rec);
        records.clear();
    }
}

TEST_F(SortTableTest, SameOrderAsTheDescribedProcedureOnLongInputsWithFewKeys) {
    // Few distinct names among thousands: the ranges where every pivot is the least or the
    // greatest key, in several starting orders.
    std::mt19937 rng(99);
    for (int alphabet : {2, 3, 7, 50}) {
        for (int shape = 0; shape < 4; ++shape) {
            const int n = 2000 + static_cast<int>(rng() % 2000);
            std::vector<std::string> input;
            for (int k = 0; k < n; ++k)
                input.push_back(std::string(1, static_cast<char>('A' + rng() % alphabet)));
            if (shape == 1)
                std::sort(input.rbegin(), input.rend());
            // With n = 2000, the first 1800 names are sorted and the last 200 stay random.
            if (shape == 2) { // sorted, then a random tail
                std::sort(input.begin(), input.begin() + n * 9 / 10);
            }
            if (shape == 3) { // organ pipe
                std::sort(input.begin(), input.begin() + n / 2);
                std::sort(input.begin() + n / 2, input.end(), std::greater<>());
            }
            fill(input);
            expectSameAsReference(
                1, n, "alphabet " + std::to_string(alphabet) + " shape " + std::to_string(shape));
            for (FileRec* rec : records)
                releaseRecord(rec);
            records.clear();
        }
    }
}

TEST_F(SortTableTest, SortsEveryTableByItsKey) {
    VolumeTable volumes;
    // These records are locals, not pool records, so the test must not release them.
    VolumeRec v1, v2, v3;
    v1.name = padded<11>("ZETA");
    v2.name = padded<11>("ALPHA");
    v3.name = padded<11>("ALPHA2");
    for (VolumeRec* v : {&v1, &v2, &v3})
        volumes.append(v);
    sortTable(volumes, 1, 3);
    EXPECT_EQ(volumes[1], &v2);
    EXPECT_EQ(volumes[2], &v3);
    EXPECT_EQ(volumes[3], &v1);

    SubdirTable subdirs;
    SubdirRec s1, s2, s3;
    s1.pathHead = "\\A\\B\\";
    s2.pathHead = "\\AB\\";
    s3.pathHead = "\\";
    for (SubdirRec* s : {&s1, &s2, &s3})
        subdirs.append(s);
    sortTable(subdirs, 1, 3);
    EXPECT_EQ(subdirs[1], &s3);
    EXPECT_EQ(subdirs[2], &s2);
    EXPECT_EQ(subdirs[3], &s1);
}

// Unlike the range sort, this one must be stable. The reference procedure turns B1, B2, A into A,
// B2, B1, which would fail here.
TEST_F(SortTableTest, WholeTableSortKeepsCatalogueOrderForEqualNames) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
    };
    std::mt19937 random(7);
    std::vector<std::string> fewKeys, descending;
    for (int k = 0; k < 3000; ++k)
        fewKeys.push_back("N" + std::to_string(random() % 5));
    // The numbers fall from 200 to 0, then start again at 699, so each name occurs four or five
    // times, far apart in the table.
    for (int k = 3000; k > 0; --k)
        descending.push_back("D" + std::to_string(k % 700));
    const std::vector<Case> cases = {
        {"empty", {}},
        {"one", {"A"}},
        {"prefixes and high codes", {"AB", "A", "\x80", "A-B.C", "A.B", "AA.B", "A"}},
        {"all equal", std::vector<std::string>(2000, "SAME.TXT")},
        {"few keys", fewKeys},
        {"descending with copies", descending},
    };
    for (const Case& c : cases) {
        fill(c.names);
        std::vector<FileRec*> expected = entries();
        std::stable_sort(expected.begin(), expected.end(), [](const FileRec* a, const FileRec* b) {
            return compareNames(a->name.view(), b->name.view()) < 0;
        });
        sortWholeTable(catalog.fileTable);
        EXPECT_EQ(entries(), expected) << c.what;
    }
}

} // namespace

} // namespace velkor
