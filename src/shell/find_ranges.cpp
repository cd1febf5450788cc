// Reading the size and date ranges of the command line.
#include "shell/find_ranges.h"

#include <charconv>
#include <limits>

namespace velkor {

namespace {

// Cuts at the first "..", so "1..2..3" gives "1" and "2..3", and the value parsers then refuse the
// second part. Both results are views into text and live no longer than it does; either may be
// empty.
bool splitRange(std::string_view text, std::string_view& from, std::string_view& to) {
    std::size_t dots = text.find("..");
    if (dots == std::string_view::npos)
        return false;
    from = text.substr(0, dots);
    to = text.substr(dots + 2);
    return true;
}

// Writes value only on success, so a caller's preset default survives a refusal. "10K" sets unit
// to 1024, drops the letter, reads 10 and gives 10240.
bool sizeValue(std::string_view text, std::int64_t& value) {
    std::int64_t unit = 1;
    if (!text.empty()) {
        switch (text.back()) {
        case 'K':
        case 'k':
            unit = std::int64_t{1} << 10;
            break;
        case 'M':
        case 'm':
            unit = std::int64_t{1} << 20;
            break;
        case 'G':
        case 'g':
            unit = std::int64_t{1} << 30;
            break;
        default:
            break;
        }
        if (unit != 1)
            text.remove_suffix(1);
    }
    std::int64_t n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The limit is divided by the unit before anything is multiplied, so n * unit cannot overflow:
    // with G, 8589934591 passes and 8589934592 is refused. A lone "K" is empty by now, and "10KB"
    // fails because parsing stops before the end.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < 0 ||
        n > std::numeric_limits<std::int64_t>::max() / unit)
        return false;
    value = n * unit;
    return true;
}

// The whole text must be digits, though from_chars also takes a leading minus; isoDate's range
// checks turn negative parts away.
bool number(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Fills only year, month and day, leaving the time as the caller set it. A refused date may
// already have overwritten some of them.
bool isoDate(std::string_view text, DateTimeParts& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    if (!number(text.substr(0, 4), date.year) || !number(text.substr(5, 2), date.month) ||
        !number(text.substr(8, 2), date.day))
        return false;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.year < 1980 || date.year > 2107 || date.month < 1 || date.month > 12)
        return false;
    // The month was checked above, so the index stays inside the table. February gets 29 days in
    // 2000 but 28 in 2100.
    int last = days[date.month - 1] + (date.month == 2 && leapYear(date.year) ? 1 : 0);
    return date.day >= 1 && date.day <= last;
}

} // namespace

std::string parseSizeRange(std::string_view text, std::int64_t& smallest, std::int64_t& largest) {
    std::string_view from, to;
    if (!splitRange(text, from, to))
        return "--size needs MIN..MAX: " + std::string(text);
    // An open side keeps these defaults, so ".." alone accepts every size from 0 up.
    smallest = 0;
    largest = std::numeric_limits<std::int64_t>::max();
    if ((!from.empty() && !sizeValue(from, smallest)) || (!to.empty() && !sizeValue(to, largest)))
        return "--size takes whole numbers of bytes, K, M or G: " + std::string(text);
    if (smallest > largest)
        return "--size: the smallest size is above the largest: " + std::string(text);
    return {};
}

std::string parseDateRange(std::string_view text, PackedDateTime& earliest,
                           PackedDateTime& latest) {
    std::string_view from, to;
    if (!splitRange(text, from, to))
        return "--date needs FROM..TO: " + std::string(text);
    DateTimeParts first{1980, 1, 1, 0, 0, 0};
    DateTimeParts last{2107, 12, 31, 23, 59, 58};
    if ((!from.empty() && !isoDate(from, first)) || (!to.empty() && !isoDate(to, last)))
        return "--date takes dates as YYYY-MM-DD from 1980-01-01 to 2107-12-31: " +
               std::string(text);
    last.hour = 23;
    last.minute = 59;
    last.second = 58;
    earliest = packDateTime(first);
    latest = packDateTime(last);
    // FROM starts at midnight and TO ends at 23:59:58, so the same date on both sides is a valid
    // one-day range.
    if (earliest.value > latest.value)
        return "--date: the first date is after the last: " + std::string(text);
    return {};
}

} // namespace velkor
