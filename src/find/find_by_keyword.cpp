// Finding entries by a keyword pattern, and the entries without keywords.
#include <string>

#include "base/keys.h"
#include "base/text.h"
#include "find/collect_matches.h"
#include "find/find_criteria.h"
#include "find/find_state.h"
#include "find/show_results.h"
#include "find/wildcard_match.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// Keywords are matched as stored, blank-padded to 10: with wildcards a pattern must end in
// "*" to match a shorter keyword.
bool anyKeywordMatches(const KeywordRec* keyword) {
    for (; keyword; keyword = keyword->next)
        if (wildcardMatch(exactMatch, keyword->text.view()))
            return true;
    return false;
}

struct KeywordTests {
    bool volume(const VolumeRec& v) { return anyKeywordMatches(v.keywords); }
    bool subdir(const SubdirRec& s) { return anyKeywordMatches(s.keywords); }
    bool file(const FileRec& f) { return anyKeywordMatches(f.keywords); }
};

struct WithoutKeywords {
    bool volume(const VolumeRec& v) { return !v.keywords; }
    bool subdir(const SubdirRec& s) { return !s.keywords; }
    bool file(const FileRec& f) { return !f.keywords; }
};

} // namespace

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
        if (trimmedRight(field).empty()) {
            findWithoutKeywords();
            continue;
        }
        startSearch("with a keyword - " + field);
        exactMatch = holdsNoWildcard(field);
        if (!exactMatch) {
            findPattern = trimmedRight(field);
            patternLength = static_cast<int>(findPattern.size());
        }
        KeywordTests tests;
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
