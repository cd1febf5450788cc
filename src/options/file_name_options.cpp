// Entering the catalogue file, description file and viewer program names.
#include "options/file_name_options.h"

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "platform/environment.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// Shows the question and the hint and edits name in the file-name field; false on Esc,
// which leaves name as it was.
bool editFileName(std::string_view what, std::string_view hint, ShortString<67>& name) {
    askFileNameFor(what);
    showAtMiddle(1, hint);
    // The edit works on a copy, and 67 is both the width of the field and the capacity of name.
    std::string field = fitted(name.view(), 67);
    int key = 0;
    editField(7, shell.middleRow + 3, EditJustifyLeft | EditTrimRight | EditUpperCase, field, key);
    if (key == KeyEsc)
        return false;
    // Blanks at the right must go before the name is stored, as withDefaultExtension would
    // otherwise put the extension behind them.
    trimRight(field);
    name = field;
    return true;
}

} // namespace

std::string withDefaultExtension(std::string_view name, std::string_view extension) {
    std::string result(name);
    // A dot anywhere counts, also in a directory part: "VELK" becomes "VELK.CAT", while "A.B\VELK"
    // stays as it is.
    if (result.find('.') == std::string::npos)
        result += extension;
    return result;
}

void askFileNames() {
    if (!editFileName("the catalog file",
                      "The usual name is VELK and the default extension is .CAT",
                      options.catalogFileName))
        return;
    options.catalogFileName = withDefaultExtension(options.catalogFileName.view(), ".CAT");
    // Asked only after the name was accepted: Esc in the name field skips this question and the
    // two fields that follow.
    options.loadCatalogAtStartup = askDoYouWantTo("read this file at startup each time");

    if (!editFileName("the automatic description file",
                      "The usual name is VELK and the default extension is .DSC",
                      options.descriptionFileName))
        return;
    options.descriptionFileName = withDefaultExtension(options.descriptionFileName.view(), ".DSC");

    if (!editFileName("the program to view files",
                      "If you leave this blank or specify COMMAND.COM, TYPE will be used.",
                      options.viewerProgram))
        return;
    // The answer has already been trimmed, so this one test covers a field of blanks as well as an
    // empty one.
    if (options.viewerProgram.empty())
        options.viewerProgram = commandInterpreter();
}

} // namespace velkor
