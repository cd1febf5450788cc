// Opening the output of a listing: the print file named in a dialogue, or the printer.
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "browse/list_catalog.h"
#include "platform/drives/host_files.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// Whether something of that name is there already. Asked of the name, not of a read, so
// that a file that may be written but not read is not emptied without the questions.
bool exists(const std::string& hostPath) {
    return ::access(hostPath.c_str(), F_OK) == 0;
}

// The flags to open an existing file with, after the two questions; 0 for N to both.
int flagsForExistingFile() {
    if (askDoYouWantTo("overwrite the existing file"))
        return O_WRONLY | O_CREAT | O_TRUNC;
    if (askDoYouWantTo("add to the end of the existing file"))
        return O_WRONLY | O_APPEND;
    return 0;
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
    int flags = O_WRONLY | O_CREAT | O_TRUNC;
    if (!hostPath.empty() && exists(hostPath))
        flags = flagsForExistingFile();
    if (flags == 0)
        return false;
    out.fd = hostPath.empty() ? -1 : ::open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
    if (out.fd < 0) {
        reportError("Could not open " + name);
        return false;
    }
    return true;
}

bool openPrinter(ListOutput& out) {
    shell.printFileName = "";
    Printer* printer = platform().printer;
    if (!printer || !printer->open())
        return false;
    out.printer = printer;
    return true;
}

} // namespace velkor
