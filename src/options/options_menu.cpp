// The Options menu loop and the question that makes its changes permanent.
#include "options/options_menu.h"

#include "base/keys.h"
#include "options/color_chooser.h"
#include "options/file_name_options.h"
#include "options/format_options.h"
#include "options/option_questions.h"
#include "options/sound_options.h"
#include "ui/menus.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// Runs the Options menu until Esc, sending each key to its dialogue, then asks whether to keep the
// changes permanently. The dialogues have changed options by then, so N undoes nothing and only
// skips the writing. Both hooks go through call, which passes over a null pointer.
void call(void (*hook)()) {
    if (hook)
        hook();
}

} // namespace

void runOptions(const OptionsHooks& hooks) {
    for (bool done = false; !done;) {
        switch (runMenu(optionsMenuDef)) {
        case KeyEsc:
            done = true;
            break;
        case 'V':
            call(hooks.screenSetup);
            break;
        case 'C':
            colorsDialogue();
            break;
        case 'S':
            chooseSounds();
            break;
        case 'H':
            askHiddenEntries();
            break;
        case 'L':
            askArchiveContents();
            break;
        case 'O':
            askDisplayWhileReading();
            break;
        case 'F':
            askFileNames();
            break;
        case 'P':
            askLineFormats();
            break;
        // A key without an entry changes nothing; the loop shows the menu again.
        default:
            break;
        }
    }
    askAtMiddle("Should these changes be made permanent");
    if (askYesNo())
        call(hooks.writeOptionFile);
}

} // namespace velkor
