// Packed dates and times: display forms, the clock, and entry part by part.
#include <string>
#include <vector>

#include "base/keys.h"
#include "base/options.h"
#include "support/program_test.h"
#include "ui/dates.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// These tests script keystrokes into editDateTime and compare what comes back in packed form. The
// fixture's edit() packs the start value, draws it, queues the keys and returns the unpacked
// result with the key that ended the edit, so a test states only the start, the keys and the
// outcome. The terminal, sound and clock that ProgramTest provides supply the keys, record the
// error tones and fix the time. The shared start value has an even second, because packing halves
// seconds and an odd one would not come back unchanged.
const DateTimeParts may1989{1989, 5, 7, 14, 3, 10};

} // namespace

class DatesTest : public ProgramTest {
  protected:
    // Shows the value at working-window column 10, row 5 as callers do, and edits it.
    DateTimeParts edit(const DateTimeParts& start, std::string_view keys, int& key,
                       std::vector<int> extended = {}) {
        drawScreenFrame();
        PackedDateTime value = packDateTime(start);
        gotoXY(10, 5);
        writeText(formatDateTime(value));
        // editDateTime is given no position, so the cursor has to be back on the first character
        // of the drawn value.
        gotoXY(10, 5);
        // Raw codes go into the queue ahead of the typed text, so an extended key passed here is
        // read first.
        for (int code : extended)
            term().key(code);
        term().type(keys);
        editDateTime(value, key);
        return unpackDateTime(value);
    }
    // Tones add up until a test clears them; each comparison adds 0 or 1.
    int errorTones() const {
        int n = 0;
        for (const ToneRecord& t : tp->sound.tones)
            n += t.hz == options.errorFrequency;
        return n;
    }
};

TEST_F(DatesTest, DisplayForms) {
    struct Case {
        DateTimeParts parts;
        const char* date;
        const char* time;
    } cases[] = {
        {may1989, "05/07/89", "14:03:10"},
        {{2005, 12, 31, 23, 59, 58}, "12/31/05", "23:59:58"},
        {{1980, 1, 1, 0, 0, 0}, "01/01/80", "00:00:00"},
        {{2107, 1, 1, 0, 0, 1}, "01/01/07", "00:00:00"},
    };
    for (const Case& c : cases) {
        // The last case shows both limits of the fields: year 2107 is 1980 + 127 and prints only
        // as 07, and second 1 is halved to 0 and prints as 00.
        PackedDateTime d = packDateTime(c.parts);
        EXPECT_EQ(formatDate(d), c.date);
        EXPECT_EQ(formatTime(d), c.time);
        EXPECT_EQ(formatDateTime(d), std::string(c.date) + "  " + c.time);
        std::string appended = "x";
        appendDateAndTime(appended, d);
        // Appending keeps what the string already held and puts one blank between date and time,
        // where formatDateTime puts two.
        EXPECT_EQ(appended, std::string("x") + c.date + " " + c.time);
    }
}

TEST_F(DatesTest, NowComesFromTheClockWithSecondsHalved) {
    // Second 11 is stored as 11 / 2 = 5 units of two seconds and reads back as 10.
    tp->clock.time = LocalTime{1989, 5, 7, 14, 3, 11};
    EXPECT_EQ(formatDateTime(nowPacked()), "05/07/89  14:03:10");
    EXPECT_EQ(nowPacked(), packDateTime(may1989));
}

TEST_F(DatesTest, PartsAreEnteredInOrder) {
    struct Case {
        const char* name;
        std::string keys;
        DateTimeParts expected;
        int key;
    } cases[] = {
        {"all six by two digits", "061590123456", {1990, 6, 15, 12, 34, 56}, '6'},
        {"Enter keeps a part", "\r\r\r\r\r\r", {1989, 5, 7, 14, 3, 10}, KeyEnter},
        {"second 59 packs to 58", "\r\r\r\r\r59", {1989, 5, 7, 14, 3, 58}, '9'},
        {"year 5 is 2005", "\r\r5\r\x1b", {2005, 5, 7, 14, 3, 10}, KeyEsc},
        {"year 99 is 1999", "\r\r99\x1b", {1999, 5, 7, 14, 3, 10}, KeyEsc},
        {"year 80 is 1980", "\r\r80\x1b", {1980, 5, 7, 14, 3, 10}, KeyEsc},
        {"year 79 is 2079", "\r\r79\x1b", {2079, 5, 7, 14, 3, 10}, KeyEsc},
        {"year 00 is 2000", "\r\r00\x1b", {2000, 5, 7, 14, 3, 10}, KeyEsc},
        {"Esc in the hour keeps month, day and year",
         "1231952\x1b",
         {1995, 12, 31, 14, 3, 10},
         KeyEsc},
        {"Esc in the month changes nothing", "1\x1b", {1989, 5, 7, 14, 3, 10}, KeyEsc},
        {"a part that is not a number is edited again",
         "x\r11\x1b",
         {1989, 11, 7, 14, 3, 10},
         KeyEsc},
    };
    // Two digits fill a part and move on without Enter, while a single digit needs it. So 1231952
    // and Esc is month 12, day 31, year 95, then a 2 in the hour that Esc drops.
    for (const Case& c : cases) {
        term().keys.clear();
        int key = -1;
        DateTimeParts got = edit(may1989, c.keys, key);
        EXPECT_EQ(packDateTime(got), packDateTime(c.expected)) << c.name;
        EXPECT_EQ(key, c.key) << c.name;
        EXPECT_TRUE(term().keys.empty()) << c.name;
    }
}

TEST_F(DatesTest, ShiftTabGoesBackAndEndsBeforeTheMonth) {
    int key = -1;
    DateTimeParts got = edit(may1989, "", key, {0, KeyShiftTab});
    EXPECT_EQ(key, ExtendedKeyBase + KeyShiftTab);
    EXPECT_EQ(packDateTime(got), packDateTime(may1989));

    // Month kept with Enter, Shift+Tab on the day goes back to it, then 06 and Esc.
    term().key(KeyEnter);
    term().key(0);
    term().key(KeyShiftTab);
    // The codes queued above are read before the 06 typed here. The two digits complete the month,
    // so Esc arrives in the day and leaves it at 7.
    got = edit(may1989, "06\x1b", key);
    EXPECT_EQ(got.month, 6);
    EXPECT_EQ(got.day, 7);
    EXPECT_EQ(key, KeyEsc);
}

TEST_F(DatesTest, EachPartIsEditedAtItsColumn) {
    std::vector<int> columns;
    term().beforeKey = [&](int) { columns.push_back(cursorColumn()); };
    int key = -1;
    edit(may1989, "\r\r\r\r\r\r", key);
    // Parts lie three columns apart, two digits and a separator; the hour is at 16 + 2 + 2 = 20
    // because two blanks follow the year.
    EXPECT_EQ(columns, (std::vector<int>{10, 13, 16, 20, 23, 26}));
    EXPECT_EQ(screenText(6, 10, 27), "05/07/89  14:03:10");
}

TEST_F(DatesTest, PartsThePackedFieldsCannotHoldAreRefused) {
    struct Case {
        const char* name;
        std::string keys; // reaches the part, types the bad value, then Esc in the second try
    } cases[] = {
        {"month 0", "00\x1b"},
        {"month 13", "13\x1b"},
        {"day 0", "\r00\x1b"},
        {"day 32", "\r32\x1b"},
        {"hour 24", "\r\r\r24\x1b"},
        {"minute 60", "\r\r\r\r60\x1b"},
        {"second 60", "\r\r\r\r\r60\x1b"},
        {"negative month", "-1\x1b"},
    };
    // The bad value costs one tone and the same part is asked again, where Esc ends the edit with
    // nothing stored. For -1 the sign and the digit fill both positions.
    for (const Case& c : cases) {
        term().keys.clear();
        tp->sound.tones.clear();
        int key = -1;
        DateTimeParts got = edit(may1989, c.keys, key);
        EXPECT_EQ(packDateTime(got), packDateTime(may1989)) << c.name;
        EXPECT_EQ(errorTones(), 1) << c.name;
        EXPECT_EQ(key, KeyEsc) << c.name;
        EXPECT_TRUE(term().keys.empty()) << c.name;
    }
    // After a refusal the part is asked again and a good value is taken.
    int key = -1;
    DateTimeParts got = edit(may1989, "1312\x1b", key);
    EXPECT_EQ(got.month, 12);
}

TEST_F(DatesTest, PartsLeftAsShownKeepTheirStoredValues) {
    struct Case {
        const char* name;
        DateTimeParts start;
        std::string keys;
        DateTimeParts expected;
    } cases[] = {
        // 2090 shows as 90, which typed would mean 1990.
        {"year 2090 passed with Enter",
         {2090, 3, 4, 5, 6, 8},
         "\r\r\r\r\r\r",
         {2090, 3, 4, 5, 6, 8}},
        {"year 2107 passed with Tab",
         {2107, 12, 31, 23, 59, 58},
         "\r\r\t\r\r\r",
         {2107, 12, 31, 23, 59, 58}},
        {"year 2090 typed over as 95 is 1995",
         {2090, 3, 4, 5, 6, 8},
         "\r\r95\r\r\r",
         {1995, 3, 4, 5, 6, 8}},
        // An archive member without a date: month and day 0, yet the date can be passed.
        {"a zero date passed part by part",
         {1980, 0, 0, 0, 0, 0},
         "\r\r\r\r\r\r",
         {1980, 0, 0, 0, 0, 0}},
        {"a zero date with only the time changed",
         {1980, 0, 0, 0, 0, 0},
         "\r\r\r123456",
         {1980, 0, 0, 12, 34, 56}},
    };
    for (const Case& c : cases) {
        term().keys.clear();
        tp->sound.tones.clear();
        int key = -1;
        DateTimeParts got = edit(c.start, c.keys, key);
        EXPECT_EQ(packDateTime(got), packDateTime(c.expected)) << c.name;
        EXPECT_EQ(errorTones(), 0) << c.name;
        EXPECT_TRUE(term().keys.empty()) << c.name;
    }
    // What the user types is still refused when the packed field cannot hold it; Enter then
    // leaves the month as shown.
    int key = -1;
    DateTimeParts got = edit({1980, 0, 0, 0, 0, 0}, "13\r\r\r\r\r\r", key);
    // The last case of the loop left the count at 0, so this one tone comes from the 13.
    EXPECT_EQ(errorTones(), 1);
    EXPECT_EQ(got.month, 0);
}

} // namespace velkor
