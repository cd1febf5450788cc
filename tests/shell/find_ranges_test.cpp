// The --size and --date ranges of the command line: what each side means.
#include <gtest/gtest.h>

#include <limits>

#include "shell/find_ranges.h"

namespace velkor {

TEST(FindRanges, SizesWithUnitsAndOpenSides) {
    // An open right side means the largest 64-bit value; an open left side means 0.
    constexpr std::int64_t Open = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* text;
        std::int64_t smallest, largest;
    } const cases[] = {
        {"1M..2M", 1 << 20, 2 << 20},
        {"..200", 0, 200},
        {"4G..", std::int64_t{4} << 30, Open},
        {"..", 0, Open},
        {"1k..1K", 1024, 1024},
        {"0..0", 0, 0},
        {"3g..5000000000", std::int64_t{3} << 30, 5000000000},
    };
    for (const Case& c : cases) {
        // Starting at -1 proves that the parser writes both ends, even the 0 of an open side. An
        // empty return value means success.
        std::int64_t smallest = -1, largest = -1;
        EXPECT_EQ(parseSizeRange(c.text, smallest, largest), "") << c.text;
        EXPECT_EQ(smallest, c.smallest) << c.text;
        EXPECT_EQ(largest, c.largest) << c.text;
    }
}

TEST(FindRanges, DatesFromTheStartOfTheFirstDayToTheEndOfTheLast) {
    struct Case {
        const char* text;
        // The last day ends at 23:59:58 because FAT times count in steps of two seconds. An open
        // end becomes 2107-12-31, the last day that format holds.
        DateTimeParts earliest, latest;
    } const cases[] = {
        {"2024-05-01..2024-05-31", {2024, 5, 1, 0, 0, 0}, {2024, 5, 31, 23, 59, 58}},
        {"2024-02-29..", {2024, 2, 29, 0, 0, 0}, {2107, 12, 31, 23, 59, 58}},
        {"..1980-01-01", {1980, 1, 1, 0, 0, 0}, {1980, 1, 1, 23, 59, 58}},
        {"2000-02-29..2000-02-29", {2000, 2, 29, 0, 0, 0}, {2000, 2, 29, 23, 59, 58}},
    };
    for (const Case& c : cases) {
        PackedDateTime earliest, latest;
        EXPECT_EQ(parseDateRange(c.text, earliest, latest), "") << c.text;
        EXPECT_EQ(earliest.value, packDateTime(c.earliest).value) << c.text;
        EXPECT_EQ(latest.value, packDateTime(c.latest).value) << c.text;
    }
    PackedDateTime a, b;
    // 2100 is divisible by 100 but not by 400, so it has no 29 February, while 2000 above has one.
    // The last entry is a valid date but lacks the "..".
    for (const char* bad : {"1900-02-29..", "2100-02-29..", "2024-04-31..", "2108-01-01..",
                            "2024-00-10..", "20240501..", "2024-05-01"})
        EXPECT_NE(parseDateRange(bad, a, b), "") << bad;
}

} // namespace velkor
