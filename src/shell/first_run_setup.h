// The first-run setup of the screen, and the screen questions the Options menu asks too.
#pragma once

namespace velkor {

// Detects the display adapter into graphicsDriver, sets the screen options it implies (or
// asks them), asks about direct memory writes, has the user confirm the screen settings,
// applies them with the default colours of the text mode, and shows that the default
// option file is being created. Called when no option file can be opened.
void firstRunSetup();

// Asks about direct memory writes, a colour display (or else a colour card with a
// monochrome screen), and the number of lines (14 to 50; below 14 gives 25), then applies
// the text mode and sets middleRow. Without colours the colour table becomes the
// monochrome table. 256 is added to textMode for more than 25 lines.
void askScreenSetup();

} // namespace velkor
