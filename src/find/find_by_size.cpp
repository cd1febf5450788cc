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
#include "find/find_criteria.h"
#include "find/show_results.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// Both bounds included, compared as the signed 32-bit numbers the catalogue keeps.
struct SizeTests {
    std::int32_t smallest;
    std::int32_t largest;
    bool within(std::int32_t n) const { return n >= smallest && n <= largest; }
    bool volume(const VolumeRec& v) { return within(v.usedBytes) || within(v.freeBytes); }
    bool subdir(const SubdirRec&) { return false; }
    bool file(const FileRec& f) { return within(f.size); }
};

// The number the editor accepted (it may carry a fraction or an exponent), cut to a whole
// number; beyond the 32-bit range it is held at the nearest end rather than wrapped round.
std::int32_t sizeValue(const std::string& text) {
    double value = std::trunc(std::strtod(text.c_str(), nullptr));
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (!(value >= low))
        return std::numeric_limits<std::int32_t>::min();
    if (value > high)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// Edits the bound right after the prompt; false for [ESC]. A rejected text keeps the value.
bool editBound(std::int32_t& value) {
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
    SizeTests tests{0, 999999999};
    for (;;) {
        showScreenMessage("Smallest size to match - [ESC] to quit)   ");
        if (!editBound(tests.smallest))
            return;
        showAtMiddle(2, "Largest size to match - [ESC] to quit) ");
        if (!editBound(tests.largest))
            return;
        startSearch("with sizes between: ");
        gotoXY(30, shell.middleRow + 2);
        writeText(std::to_string(tests.smallest) + " and " + std::to_string(tests.largest) +
                  " bytes");
        if (collectMatches(tests))
            return;
        showResults(ResultVolumes | ResultFiles);
    }
}

} // namespace velkor
