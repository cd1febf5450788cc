// The title screen shown once at start-up.
#pragma once

namespace velkor {

// The frame, the name in block letters on working-window rows 1 to 5, and a pause for Enter.
void showTitleScreen();

} // namespace velkor
