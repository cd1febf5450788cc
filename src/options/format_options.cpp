// Editing the volume, subdirectory and file line formats with their previews.
#include "options/format_options.h"

#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "options/format_preview.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// One format; false when the edit ended with Esc, leaving the format as it was.
bool askLineFormat(ShortString<59>& format) {
    formatPreview(format.view());
    std::string field = format.str();
    for (;;) {
        field = fitted(field, 59);
        int key = 0;
        editField(10, shell.middleRow + 9, EditTrimRight, field, key);
        if (key == KeyEsc)
            return false;
        trimRight(field);
        formatPreview(field);
        showStatus("Is this correct?");
        if (askYesNo())
            break;
    }
    format = field;
    return true;
}

} // namespace

void askLineFormats() {
    if (!askLineFormat(options.volumeLineFormat))
        return;
    if (!askLineFormat(options.subdirLineFormat))
        return;
    askLineFormat(options.fileLineFormat);
}

} // namespace velkor
