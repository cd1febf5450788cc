// --list: the catalogue file listed to standard output.
#include "shell/command_line_list.h"

#include <unistd.h>

#include "browse/list_catalog.h"
#include "catalog/catalog.h"
#include "shell/command_line_setup.h"
#include "shell/command_line_text.h"

namespace velkor {

namespace {

// Goes depth first through the catalogue's linked lists, so each volume, subdirectory and file is
// written before what it holds, and an archive before its members. An empty list simply ends its
// loop.
void writeEveryEntry(FoundEntries& out) {
    for (const VolumeRec* volume : catalog.volumeTable) {
        out.volume(*volume);
        for (const SubdirRec* s = volume->firstSubdir; s; s = s->next) {
            out.subdir(*volume, *s);
            for (const FileRec* f = s->firstFile; f; f = f->next) {
                out.file(*volume, *s, *f);
                for (const FileRec* m = f->firstMember; m; m = m->next)
                    out.member(*volume, *s, *f, *m);
            }
        }
    }
}

} // namespace

int runList(const ListRequest& request) {
    if (!startCommandLine(request.optionFile))
        return 1;
    const std::string name = catalogNameFor(request.catalogName);
    if (loadCatalogFile(name, false) == CatalogLoad::Failed)
        return 1;
    // A file can load without failure and still hold no volumes. Testing here, before either kind
    // of output starts, means such a run exits with 1 and writes nothing to standard output.
    if (!catalogHoldsVolumes())
        return commandLineFailure(name + " holds no volumes");
    if (!request.lines) {
        FoundEntries out(request.format, request.raw);
        writeEveryEntry(out);
        if (!out.flush())
            return commandLineFailure("could not write the listing to standard output");
        return 0;
    }
    ListOutput out;
    out.withoutControls = !request.raw;
    out.utf8 = commandLineUtf8();
    out.fd = ::dup(STDOUT_FILENO); // the listing closes its output; standard output stays
    // The descriptor is tested first, so when dup fails no listing is attempted on -1 and the run
    // fails like any other write error.
    if (out.fd < 0 || !writeListing(out, false))
        return commandLineFailure("could not write the listing to standard output");
    return 0;
}

} // namespace velkor
