// Finding files, members and volumes by a range of sizes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "find/collect_matches.h"
#include "find/criteria_tests.h"
#include "find/find_criteria.h"
#include "find/show_results.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// The number the editor accepted (it may carry a fraction or an exponent), cut to a whole
// number; beyond the 64-bit range it is held at the nearest end rather than wrapped round.
std::int64_t sizeValue(const std::string& text) {
    double value = std::trunc(std::strtod(text.c_str(), nullptr));
    // 2^63 exactly: the first double past the range.
    constexpr double high = 9223372036854775808.0;
    if (!(value >= -high))
        return std::numeric_limits<std::int64_t>::min();
    if (value >= high)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

// Edits the bound right after the prompt; false for [ESC]. A rejected text keeps the value.
bool editBound(std::int64_t& value) {
    std::string text = rightAligned(value, 10);
    int key = 0;
    editField(whereX(), whereY(), EditNumeric, text, key);
    if (key == KeyEsc)
        return false;
    value = sizeValue(text);
    return true;
}

} // namespace

void findBySize() {
    std::int64_t smallest = 0;
    std::int64_t largest = 999999999;
    for (;;) {
        showScreenMessage("Smallest size to match - [ESC] to quit)   ");
        if (!editBound(smallest))
            return;
        showAtMiddle(2, "Largest size to match - [ESC] to quit) ");
        if (!editBound(largest))
            return;
        startSearch("with sizes between: ");
        gotoXY(30, shell.middleRow + 2);
        writeText(std::to_string(smallest) + " and " + std::to_string(largest) + " bytes");
        SizeTests tests{smallest, largest};
        if (collectMatches(tests))
            return;
        showResults(ResultVolumes | ResultFiles);
    }
}

} // namespace velkor
