// Opening the output of a listing: the print file named in a dialogue, or the printer.
#include <string>
#include <unistd.h>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "browse/list_catalog.h"
#include "platform/drives/host_files.h"
#include "platform/files/whole_file.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/line_editor.h"
#include "ui/questions.h"
#include "ui/screen.h"

namespace velkor {

namespace {

// Whether something of that name is there already. Asked of the name, not of a read, so
// that a file that may be written but not read is not emptied without the questions.
bool exists(const std::string& hostPath) {
    return ::access(hostPath.c_str(), F_OK) == 0;
}

// How to write to an existing file, after the two questions; false for N to both.
bool modeForExistingFile(WriteMode& mode) {
    mode = WriteMode::Replace;
    if (askDoYouWantTo("overwrite the existing file"))
        return true;
    mode = WriteMode::Append;
    return askDoYouWantTo("add to the end of the existing file");
}

// A key while printing waits for the print command: Esc asks whether to stop, any other
// key is not for printing and is dropped.
bool askStopPrinting() {
    if (readKeyWithPrompt() != KeyEsc)
        return false;
    showQuestion(shell.middleRow + 2, "Stop printing");
    bool stop = askYesNo();
    showCentered(shell.middleRow + 2, "");
    flushScreen(true); // printing goes on without reading a key that would show it
    return stop;
}

} // namespace

bool askPrintFile(ListOutput& out) {
    askFileNameFor("print file");
    showAtMiddle(1, "Default extension is .PRN - [ESC] to quit");
    std::string name = fitted(shell.printFileName.view(), 67);
    int key = 0;
    editField(7, shell.middleRow + 3, EditJustifyLeft | EditTrimRight | EditUpperCase, name, key);
    if (key == KeyEsc)
        return false;
    trimRight(name);
    if (name.find('.') == std::string::npos)
        name += ".PRN";
    shell.printFileName = name;
    name = shell.printFileName.str();

    std::string hostPath = resolveHostPath(name);
    WriteMode mode = WriteMode::Replace;
    if (!hostPath.empty() && exists(hostPath) && !modeForExistingFile(mode))
        return false;
    out.fd = openFileForWriting(hostPath, mode);
    if (out.fd < 0) {
        reportError("Could not open " + name);
        return false;
    }
    return true;
}

bool openPrinter(ListOutput& out) {
    shell.printFileName = "";
    Printer* printer = platform().printer;
    if (!printer || !printer->open(askStopPrinting))
        return false;
    out.printer = printer;
    return true;
}

} // namespace velkor
