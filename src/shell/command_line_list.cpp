// --list: the catalogue file listed to standard output.
#include "shell/command_line_list.h"

#include <unistd.h>

#include "browse/list_catalog.h"
#include "catalog/catalog.h"
#include "shell/command_line_setup.h"
#include "shell/command_line_text.h"

namespace velkor {

int runList(const ListRequest& request) {
    if (!startCommandLine(request.optionFile))
        return 1;
    const std::string name = catalogNameFor(request.catalogName);
    if (!loadCatalogFile(name, false))
        return 1;
    if (!catalogHoldsVolumes())
        return commandLineFailure(name + " holds no volumes");
    ListOutput out;
    out.utf8 = commandLineUtf8();
    out.fd = ::dup(STDOUT_FILENO); // the listing closes its output; standard output stays
    if (out.fd < 0 || !writeListing(out, false))
        return commandLineFailure("could not write the listing to standard output");
    return 0;
}

} // namespace velkor
