// One reset for every global record of the program.
#include "shell/reset_program.h"

#include "archives/archive_frame.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file.h"
#include "catalog/find_results.h"
#include "platform/drives.h"
#include "shell/options.h"
#include "ui/line_editor.h"
#include "ui/menus.h"
#include "ui/screen.h"
#include "update/update_entries.h"

namespace velkor {

void resetLifecycleState();

void resetProgram() {
    resetShellState();
    resetScreen(25);
    resetRememberedEntries();
    resetLifecycleState();
    resetCatalogFile();
    emptyCatalog();
    resetFindResults();
    resetArchiveReading();
    resetRecallBuffer();
    resetDrives();
    resetUpdateState();
}

} // namespace velkor
