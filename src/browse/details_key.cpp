// The browser's [F9]: the detail view, then Esc, Enter or [F8] to modify the entry.
#include "base/keys.h"
#include "browse/browser.h"
#include "browse/details.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/questions.h"

namespace velkor {

namespace {

// Esc or [F8]; true for [F8].
bool waitEscOrF8() {
    for (;;) {
        int code = readKeyWithPrompt();
        if (code == KeyEsc)
            return false;
        if (code == 0 && readKeyRaw() == KeyF8)
            return true;
    }
}

ModifyEntryHook modifyEntryHook = nullptr;

} // namespace

void setModifyEntryHook(ModifyEntryHook hook) {
    modifyEntryHook = hook;
}

void showBrowserDetails(int flags) {
    drawScreenFrame();
    if (flags & VolumeLevel)
        showVolumeDetails();
    else if (flags & SubdirLevel)
        showSubdirDetails();
    else
        showFileDetails();
    if (!(flags & AllowModify)) {
        waitEnter();
        return;
    }
    showStatus("Press [ESC] to continue - [F8] to modify");
    if (!waitEscOrF8())
        return;
    clearStatusLine();
    if (modifyEntryHook)
        modifyEntryHook(flags);
}

} // namespace velkor
