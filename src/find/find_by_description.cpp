// Finding entries by a description pattern, and the entries without a description.
#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "find/collect_matches.h"
#include "find/entry_texts.h"
#include "find/find_criteria.h"
#include "find/find_state.h"
#include "find/show_results.h"
#include "find/wildcard_match.h"
#include "ui/frame.h"
#include "ui/line_editor.h"

namespace velkor {

namespace {

// Always the wildcard matcher: a pattern without wildcards must equal the whole description.
struct DescriptionTests {
    PreparedPattern pattern = preparedFindPattern();
    // Every entry without a description gives the same answer.
    bool matchesNone = pattern.matches("");
    EntryText text;
    bool matches(const DescLine* description) {
        if (!description)
            return matchesNone;
        return pattern.matches(descriptionText(description, text));
    }
    bool volume(const VolumeRec& v) { return matches(v.description); }
    bool subdir(const SubdirRec& s) { return matches(s.description); }
    bool file(const FileRec& f) { return matches(f.description); }
};

struct WithoutDescriptions {
    bool volume(const VolumeRec& v) { return !v.description; }
    bool subdir(const SubdirRec& s) { return !s.description; }
    bool file(const FileRec& f) { return !f.description; }
};

} // namespace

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
        startSearch("that have description - " + field);
        DescriptionTests tests;
        if (collectMatches(tests))
            return;
        showResults(AllResults);
    }
}

void findWithoutDescriptions() {
    startSearch("that don't have descriptions");
    WithoutDescriptions tests;
    if (!collectMatches(tests))
        showResults(AllResults);
}

} // namespace velkor
