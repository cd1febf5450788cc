// Finding entries by a description pattern, and the entries without a description.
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

// Prompts for a description pattern, searches and shows the results, then offers the last pattern
// again. An empty field hands that round to findWithoutDescriptions and returns to the prompt. The
// loop ends on [ESC] or when collectMatches returns true.
void findByDescription() {
    findPattern = "*";
    for (;;) {
        std::string field = fitted(findPattern.view(), 255);
        showScreenMessage("Description to find - [ESC] to quit) ");
        int key = 0;
        editField(1, shell.middleRow + 2, EditJustifyLeft | EditTrimRight | EditUpperCase, field,
                  key);
        if (key == KeyEsc)
            return;
        findPattern = field;
        if (field.empty()) {
            findWithoutDescriptions();
            continue;
        }
        // findPattern must already hold the new field, because startSearch takes patternLength
        // from it.
        startSearch("that have description - " + field);
        DescriptionTests tests(field);
        if (collectMatches(tests))
            return;
        showResults(AllResults);
    }
}

void findWithoutDescriptions() {
    startSearch("that don't have descriptions");
    WithoutDescriptions tests;
    // True means the search was stopped, so no results are shown from here.
    if (!collectMatches(tests))
        showResults(AllResults);
}

} // namespace velkor
