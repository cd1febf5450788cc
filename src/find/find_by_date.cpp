// Finding files, members and volumes by a range of dates.
#include <cstdint>

#include "base/keys.h"
#include "base/options.h"
#include "find/collect_matches.h"
#include "find/criteria_tests.h"
#include "find/find_criteria.h"
#include "find/show_results.h"
#include "ui/dates.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// Shows the value at the cursor and edits it there; false for [ESC].
bool editBound(PackedDateTime& value) {
    int x = whereX();
    int y = whereY();
    writeText(formatDateTime(value));
    gotoXY(x, y);
    int key = 0;
    editDateTime(value, key);
    return key != KeyEsc;
}

} // namespace

void findByDate() {
    DateTests tests{packDateTime({1980, 1, 1, 0, 0, 0}), packDateTime({2041, 12, 31, 23, 59, 58})};
    for (;;) {
        showScreenMessage("Earliest date to match - [ESC] to quit)   ");
        if (!editBound(tests.earliest))
            return;
        showAtMiddle(2, "Most recent date to match - [ESC] to quit) ");
        if (!editBound(tests.latest))
            return;
        startSearch("with dates between:");
        gotoXY(20, shell.middleRow + 2);
        writeText(formatDateTime(tests.earliest) + " and " + formatDateTime(tests.latest));
        if (collectMatches(tests))
            return;
        showResults(ResultVolumes | ResultFiles);
    }
}

} // namespace velkor
