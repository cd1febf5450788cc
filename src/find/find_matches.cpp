// The common start of every search and the operations that collect its matches.
#include "find/find_matches.h"

#include <string>

#include "catalog/catalog.h"
#include "catalog/find_results.h"
#include "find/find_state.h"
#include "find/show_results.h"
#include "ui/frame.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// The FileTable position of the last file (not member) added; 0 for none. Kept so that a
// member does not scan back over the members of its archive before it.
int lastFilePosition = 0;

bool tooManyMatches() {
    if (!warnAndAskEsc("Too many matches"))
        showResults(AllResults);
    return true;
}

bool full(int count) {
    return count >= findCapacity;
}

} // namespace

void startSearch(std::string_view criterion) {
    volumeResults.clear();
    subdirResults.clear();
    catalog.subdirTable.clear();
    catalog.fileTable.clear();
    lastFilePosition = 0;
    showScreenMessage(std::string("Searching for things ") + std::string(criterion));
    patternLength = static_cast<int>(findPattern.size());
}

void addVolumeMatch(int volume) {
    volumeResults.append(volume);
}

bool addSubdirMatch(SubdirRec& subdir, int volume) {
    if (full(catalog.subdirTable.count()))
        return tooManyMatches();
    catalog.subdirTable.append(&subdir);
    subdirResults.append({catalog.subdirTable.count(), volume});
    return false;
}

bool addFileMatch(FileRec& file, SubdirRec& subdir, int volume) {
    if (full(catalog.fileTable.count()) || full(catalog.subdirTable.count()))
        return tooManyMatches();
    if (catalog.subdirTable.empty() || catalog.subdirTable.last() != &subdir)
        catalog.subdirTable.append(&subdir);
    file.volumeIndex = volume;
    file.subdirIndex = catalog.subdirTable.count();
    catalog.fileTable.append(&file);
    if (file.memberKind == NotMember)
        lastFilePosition = catalog.fileTable.count();
    return false;
}

bool addMemberMatch(FileRec& archive, FileRec& member, SubdirRec& subdir, int volume) {
    if (lastFilePosition != 0 && catalog.fileTable[lastFilePosition] == &archive) {
        member.archiveIndex = lastFilePosition;
    } else {
        if (addFileMatch(archive, subdir, volume))
            return true;
        member.archiveIndex = catalog.fileTable.count();
    }
    return addFileMatch(member, subdir, volume);
}

} // namespace velkor
