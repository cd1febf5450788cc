// Reading a key, with or without the key-stroke tone.
#include "ui/input.h"

#include "base/options.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "ui/screen.h"
#include "ui/sound.h"

namespace velkor {

int readKeyRaw() {
    flushScreen(true);
    return platform().terminal->readKey();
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
