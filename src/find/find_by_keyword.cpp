// Finding entries by a keyword pattern, and the entries without keywords.
#include <string>

#include "base/keys.h"
#include "base/text.h"
#include "find/collect_matches.h"
#include "find/criteria_tests.h"
#include "find/find_criteria.h"
#include "find/find_state.h"
#include "find/show_results.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/screen.h"

namespace velkor {

// Prompts for a keyword of up to ten characters, searches and shows the results until [ESC] or a
// stopped search. An entry of blanks alone runs findWithoutKeywords instead.
void findByKeyword() {
    findPattern = "*";
    for (;;) {
        std::string field = fitted(findPattern.view(), 10);
        showScreenMessage("Keyword to find - [ESC] to quit) ");
        int key = 0;
        editField(whereX(), whereY(), EditJustifyLeft | EditUpperCase, field, key);
        if (key == KeyEsc)
            return;
        findPattern = field;
        // The editor is not asked to trim here, so blanks are cut before the test.
        if (trimmedRight(field).empty()) {
            findWithoutKeywords();
            continue;
        }
        startSearch("with a keyword - " + field);
        exactMatch = holdsNoWildcard(field);
        // startSearch measured the untrimmed pattern, so a wildcard pattern is trimmed and
        // measured again: "AB*" followed by seven blanks goes from 10 to 3.
        if (!exactMatch) {
            findPattern = trimmedRight(field);
            patternLength = static_cast<int>(findPattern.size());
        }
        KeywordTests tests(field);
        if (collectMatches(tests))
            return;
        showResults(AllResults);
    }
}

void findWithoutKeywords() {
    startSearch("that don't have any keywords");
    WithoutKeywords tests;
    if (!collectMatches(tests))
        showResults(AllResults);
}

} // namespace velkor
