// The settings record with its built-in defaults.
#include "shell/options.h"

#include "platform/environment.h"
#include "ui/colors.h"

namespace velkor {

void setDefaultOptions() {
    // Filled apart and assigned whole at the end, so no earlier setting outlives the call.
    Options o;
    o.catalogFileName = "VELK.CAT";
    o.descriptionFileName = "VELK10.DSC";
    o.viewerProgram = commandInterpreter();
    o.volumeLineFormat = "V U r f";
    o.subdirLineFormat = "V S";
    o.fileLineFormat = "Fs d L V T";
    o.promptFrequency = 200;
    o.promptLength = 5;
    o.errorFrequency = 500;
    o.errorLength = 200;
    o.colorTable = MonochromeColors;
    options = o;
    shell.middleRow = 12;
}

void resetShellState() {
    // The shell goes first: setDefaultOptions sets shell.middleRow to 12, which a later reset of
    // the whole record would overwrite.
    shell = ShellState();
    setDefaultOptions();
}

} // namespace velkor
