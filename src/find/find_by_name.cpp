// Finding entries by a name pattern.
#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "catalog/long_name_store.h"
#include "find/collect_matches.h"
#include "find/entry_texts.h"
#include "find/find_criteria.h"
#include "find/find_state.h"
#include "find/long_name_match.h"
#include "find/show_results.h"
#include "find/wildcard_match.h"
#include "ui/frame.h"
#include "ui/line_editor.h"

namespace velkor {

namespace {

// Without wildcards a name must equal the stored, blank-padded name and a path the entered
// text; with them the trailing blanks are left out and a file name without "." gets one. A
// file or member matches by its long name too, in either case.
struct NameTests {
    ShortString<11> volumeName;
    ShortString<12> fileName;
    PreparedPattern pattern = preparedFindPattern();
    LongNamePattern longPattern = LongNamePattern::fromCp437(findPattern.view());
    bool longNamesKept = longNameCount() > 0;
    EntryText text;

    bool volume(const VolumeRec& v) {
        if (exactMatch)
            return v.name == volumeName;
        return pattern.matches(trimmedRight(v.name.view()));
    }
    bool subdir(const SubdirRec& s) {
        std::string_view path = pathText(s, text);
        if (exactMatch)
            return wildcardMatch(true, path);
        return pattern.matches(trimmedRight(path));
    }
    bool file(const FileRec& f) {
        if (exactMatch ? f.name == fileName : pattern.matches(fileNameText(f, text)))
            return true;
        return longNamesKept && longPattern.matches(longName(f));
    }
};

} // namespace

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
        findPattern = field;
        startSearch("that have the name " + field);
        exactMatch = holdsNoWildcard(field);
        NameTests tests;
        tests.volumeName = padded<11>(field);
        tests.fileName = padded<12>(field);
        if (collectMatches(tests))
            return;
        showResults(AllResults);
    }
}

} // namespace velkor
