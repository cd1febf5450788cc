// The bucket of a name by its first two characters.
#include <gtest/gtest.h>

#include "descriptions/index_bucket.h"

namespace velkor {

// README gives 17 * 26 + 5 = 447. A second character below A counts as 0, so "B1" shares 26 with
// "AZ"; one above Z counts as 26. "\xFF " gives 676 only if characters compare as unsigned.
TEST(IndexBucket, FirstTwoCharactersGiveTheBucket) {
    struct Case {
        const char* name;
        int bucket;
    } cases[] = {
        {"AA", 1},   {"AB", 2},         {"AZ", 26},  {"BA", 27},     {"ZZ", 676}, {"B1", 26},
        {"B.", 26},  {"B ", 26},        {"A1", 0},   {"A ", 0},      {"1A", 0},   {"!Z", 0},
        {"@@", 0},   {"[A", 676},       {"aa", 676}, {"\xFF ", 676}, {"A[", 26},  {"Z~", 676},
        {"ZA", 651}, {"README  ", 447}, {"", 0},     {"B", 26},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexBucket(c.name), c.bucket) << "name \"" << c.name << "\"";
}

} // namespace velkor
