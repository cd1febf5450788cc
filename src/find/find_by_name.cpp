// Finding entries by a name pattern.
#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "find/collect_matches.h"
#include "find/criteria_tests.h"
#include "find/find_criteria.h"
#include "find/find_state.h"
#include "find/show_results.h"
#include "ui/frame.h"
#include "ui/line_editor.h"

namespace velkor {

// Prompts for a name pattern, searches and shows the results, then offers the same pattern again,
// until [ESC] or a stopped search. An empty field gets no search of its own here.
void findByName() {
    findPattern = "*";
    for (;;) {
        std::string field = fitted(findPattern.view(), 67);
        showScreenMessage("Name to find (wildcards *,? ok - [ESC] to quit):");
        int key = 0;
        editField(7, shell.middleRow + 2, EditJustifyLeft | EditTrimRight | EditUpperCase, field,
                  key);
        if (key == KeyEsc)
            return;
        // Stored before startSearch, which derives patternLength from it: "*.TXT" gives 5.
        findPattern = field;
        startSearch("that have the name " + field);
        exactMatch = holdsNoWildcard(field);
        NameTests tests(field);
        if (collectMatches(tests))
            return;
        showResults(AllResults);
    }
}

} // namespace velkor
