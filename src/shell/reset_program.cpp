// One reset for every global record of the program.
#include "shell/reset_program.h"

#include "browse/details.h"
#include "catalog/catalog.h"
#include "catalog/find_results.h"
#include "edit/modify.h"
#include "platform/drives.h"
#include "shell/catalog_dialogue.h"
#include "shell/options.h"
#include "ui/line_editor.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace velkor {

// Runs the reset routines of the shell, screen, catalogue, search, line editor and drives in turn,
// then installs modifyBrowserEntry as the modify-entry hook; resetLifecycleState is declared here
// directly, so its signature must match the definition the linker finds.
void resetLifecycleState();

void resetProgram() {
    resetShellState();
    resetScreen(25);
    resetRememberedEntries();
    resetLifecycleState();
    resetCatalogFile();
    emptyCatalog();
    resetFindResults();
    resetRecallBuffer();
    resetDrives();
    setModifyEntryHook(modifyBrowserEntry);
}

} // namespace velkor
