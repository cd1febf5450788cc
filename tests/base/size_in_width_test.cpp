// Sizes in fixed-width screen fields: bytes while the digits fit, else K, M, G with the unit.
#include <gtest/gtest.h>

#include "base/text.h"

namespace velkor {

namespace {

TEST(SizeInWidth, BytesWhileTheyFitThenTheFirstUnitThatDoes) {
    struct Case {
        long long bytes;
        std::size_t width;
        std::string shown;
    };
    const Case cases[] = {
        {0, 11, "          0"},
        {99999999999LL, 11, "99999999999"},
        {100000000000LL, 11, "  97656250K"},
        {5368709120LL, 11, " 5368709120"},
        {5368709120LL, 8, "5242880K"},
        {99999999, 8, "99999999"},
        {100000000, 8, "  97656K"},
        {5LL << 40, 9, " 5242880M"},
        {5LL << 40, 7, "  5120G"},
        {1536, 3, " 2K"},                    // rounded to the nearest
        {1023LL << 50, 5, "1023P"},          // the last unit, full
        {9223372036854775807LL, 4, "8192P"}, // wider than the field: never cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeInWidth(c.bytes, c.width), c.shown) << c.bytes << " in " << c.width;
}

} // namespace

} // namespace velkor
