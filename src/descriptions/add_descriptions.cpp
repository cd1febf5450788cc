// "Add descriptions": every file and member without a description looked up in the
// description file.
#include "descriptions/add_descriptions.h"

#include <memory>
#include <string>

#include "catalog/catalog.h"
#include "descriptions/lookup_description.h"
#include "descriptions/open_description_files.h"
#include "ui/frame.h"
#include "ui/questions.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// Members first, then their file, so that the table holds each archive's entries together.
void collectFilesWithoutDescription() {
    catalog.fileTable.clear();
    for (VolumeRec* volume : catalog.volumeTable)
        for (SubdirRec* subdir = volume->firstSubdir; subdir; subdir = subdir->next)
            for (FileRec* file = subdir->firstFile; file; file = file->next) {
                for (FileRec* member = file->firstMember; member; member = member->next)
                    if (!member->description)
                        catalog.fileTable.append(member);
                if (!file->description)
                    catalog.fileTable.append(file);
            }
}

} // namespace

int addDescriptionsFrom(DescriptionRun& run) {
    collectFilesWithoutDescription();
    sortWholeTable(catalog.fileTable);
    showScreenMessage("Searching for description for:");
    int added = 0;
    for (FileRec* file : catalog.fileTable) {
        file->description = lookupDescription(run, *file);
        if (file->description)
            ++added;
    }
    return added;
}

void addDescriptions() {
    // The run holds a 64 KB buffer and the candidates: not for the stack.
    auto run = std::make_unique<DescriptionRun>();
    if (!openDescriptionFiles(*run))
        return;
    run->selectCloseMatches =
        askDoYouWantTo("select from close filenames when an exact match can't be found");
    showScreenMessage("Organizing files that need descriptions.");
    int added = addDescriptionsFrom(*run);
    drawScreenFrame();
    gotoXY(20, 12);
    writeText("Descriptions were added to " + std::to_string(added) + " files.");
    waitEnter();
    run->file.close();
}

} // namespace velkor
