// The first-run detection of the display adapter, from the size and colours of the terminal.
#include "platform/terminal/display_adapter.h"

#include "platform/platform.h"
#include "platform/terminal.h"

namespace velkor {

int detectDisplayAdapter() {
    Terminal* t = platform().terminal;
    if (!t || t->terminalRows() <= 0)
        return -2; // nothing to tell the adapter by
    if (t->terminalColors() < 8)
        return 7;
    int rows = t->terminalRows();
    if (rows >= 50)
        return 9;
    if (rows >= 43)
        return 3;
    return 2;
}

} // namespace velkor
