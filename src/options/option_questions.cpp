// The questions that set the hidden-entry, archive and display options.
#include "options/option_questions.h"

#include <string>

#include "base/options.h"
#include "ui/questions.h"

namespace velkor {

// Asks the yes/no questions and stores each answer in options as soon as it is given. The archive
// questions run through a table of kinds, and whether the two questions on reading contents follow
// depends on the answers just given, not on the earlier settings.
void askHiddenEntries() {
    options.includeHiddenFiles = askDoYouWantTo("include Hidden and System files in the catalog");
    options.includeHiddenSubdirs = askDoYouWantTo("include Hidden Subdirectories in the catalog");
}

void askArchiveContents() {
    struct Kind {
        const char* name;
        // A pointer to member names the field rather than its value, so one loop can set six
        // different options and the table can be a compile-time constant.
        bool Options::*field;
    };
    static constexpr Kind kinds[] = {
        {"ZIP", &Options::listZipContents}, {"ARC", &Options::listArcContents},
        {"PAK", &Options::listPakContents}, {"ZOO", &Options::listZooContents},
        {"LZH", &Options::listLzhContents}, {"LBR", &Options::listLbrContents},
    };
    bool anyListed = false;
    for (const Kind& kind : kinds) {
        options.*kind.field = askDoYouWantTo("list the contents of ." + std::string(kind.name) +
                                             " files in the catalog");
        anyListed = anyListed || options.*kind.field;
    }
    options.listOtherArchiveContents =
        askDoYouWantTo("list contents of other archives (tar, 7z, RAR, CAB, ISO)");
    anyListed = anyListed || options.listOtherArchiveContents;
    // Updating and descriptions concern listed contents alone, so without any there is nothing to
    // ask.
    if (!anyListed)
        return;
    options.alwaysUpdateArchiveContents =
        askDoYouWantTo("update the contents whenever a file is updated");
    options.readArchiveDescriptions = askDoYouWantTo("read descriptions from inside these files");
}

void askDisplayWhileReading() {
    options.showFilesWhileReading =
        askDoYouWantTo("view the files found in each subdirectory as they are read");
}

} // namespace velkor
