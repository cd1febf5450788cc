// Reading a key, with or without the key-stroke tone.
#include "ui/input.h"

#include "base/keys.h"
#include "base/options.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "ui/screen.h"
#include "ui/sound.h"

namespace velkor {

int readKeyRaw() {
    flushScreen(true);
    Terminal* t = platform().terminal;
    // From the command line nobody is there to press a key: a pause goes on as after Enter.
    if (!t)
        return KeyEnter;
    return t->readKey();
}

int readKeyWithPrompt() {
    playTone(options.promptFrequency, options.promptLength);
    return readKeyRaw();
}

int readWholeKey() {
    // Each code read sounds the prompt, the second code of an extended key too.
    int key = readKeyWithPrompt();
    return key == 0 ? ExtendedKeyBase + readKeyWithPrompt() : key;
}

} // namespace velkor
