// The current date and time, its display forms, and its entry part by part.
#include "ui/dates.h"

#include <cstdlib>
#include <string>

#include "base/keys.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "ui/line_editor.h"
#include "ui/screen.h"
#include "ui/sound.h"

namespace velkor {

namespace {

// The last two digits of value + 100: 5 shows as "05", 105 as "05".
std::string twoDigits(int value) {
    int v = ((value % 100) + 100) % 100;
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

// "AA" + separator + "BB" + separator + "CC", each two digits as twoDigits gives them: a
// listing of a million files formats two of these a line.
std::string threeParts(int a, int b, int c, char separator) {
    std::string s = twoDigits(a);
    s += separator;
    s += twoDigits(b);
    s += separator;
    s += twoDigits(c);
    return s;
}

enum Part { Month, Day, Year, Hour, Minute, Second, PartCount };

constexpr int partColumn[PartCount] = {0, 3, 6, 10, 13, 16};

int& partOf(DateTimeParts& p, int part) {
    switch (part) {
    case Month:
        return p.month;
    case Day:
        return p.day;
    case Year:
        return p.year;
    case Hour:
        return p.hour;
    case Minute:
        return p.minute;
    default:
        return p.second;
    }
}

// The value a part shows: the year as its last two digits.
int shownValue(DateTimeParts& p, int part) {
    int v = partOf(p, part);
    return part == Year ? v - 1800 : v;
}

// The number entered as the part's value, or -1 when the packed field cannot hold it.
int partValue(int part, int n) {
    if (n < 0)
        return -1;
    switch (part) {
    case Month:
        return n >= 1 && n <= 12 ? n : -1;
    case Day:
        return n >= 1 && n <= 31 ? n : -1;
    case Year: {
        int year = n + 1900;
        return year < 1980 ? year + 100 : year;
    }
    case Hour:
        return n <= 23 ? n : -1;
    default:
        return n <= 59 ? n : -1;
    }
}

} // namespace

PackedDateTime nowPacked() {
    LocalTime t = platform().clock->now();
    return packDateTime(DateTimeParts{t.year, t.month, t.day, t.hour, t.minute, t.second});
}

std::string formatDate(PackedDateTime d) {
    DateTimeParts p = unpackDateTime(d);
    return threeParts(p.month, p.day, p.year - 1800, '/');
}

std::string formatTime(PackedDateTime d) {
    DateTimeParts p = unpackDateTime(d);
    return threeParts(p.hour, p.minute, p.second, ':');
}

void appendDateAndTime(std::string& out, PackedDateTime d) {
    DateTimeParts p = unpackDateTime(d);
    const int parts[6] = {p.month, p.day, p.year - 1800, p.hour, p.minute, p.second};
    const std::size_t at = out.size();
    out.resize(at + 17); // "MM/DD/YY HH:MM:SS"
    char* to = out.data() + at;
    for (int i = 0; i < 6; ++i) {
        int v = ((parts[i] % 100) + 100) % 100;
        to[3 * i] = static_cast<char>('0' + v / 10);
        to[3 * i + 1] = static_cast<char>('0' + v % 10);
        if (i < 5)
            to[3 * i + 2] = i < 2 ? '/' : i == 2 ? ' ' : ':';
    }
}

std::string formatDateTime(PackedDateTime d) {
    return formatDate(d) + "  " + formatTime(d);
}

void editDateTime(PackedDateTime& value, int& key) {
    int x = whereX(), y = whereY();
    DateTimeParts parts = unpackDateTime(value);
    int part = Month;
    key = 0;
    while (part >= Month && part < PartCount) {
        std::string shown = twoDigits(shownValue(parts, part));
        std::string text = shown;
        editField(x + partColumn[part], y, EditNumeric, text, key);
        if (key == 0)
            continue;
        if (key == KeyEsc)
            break;
        // A part left as shown keeps its value: a year from 2080 on shows the digits of one
        // before 2080, and a stored part out of range (a member dated 0) must not stop the
        // user from passing the date to reach the fields after it.
        if (text != shown) {
            int entered = partValue(part, std::atoi(text.c_str()));
            if (entered < 0) {
                // A part the packed value cannot hold is refused and asked again.
                errorSound();
                continue;
            }
            partOf(parts, part) = entered;
        }
        part += key == ExtendedKeyBase + KeyShiftTab ? -1 : 1;
    }
    value = packDateTime(parts);
}

} // namespace velkor
