// The prompt and error tones.
#include "ui/sound.h"

#include "base/options.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "ui/screen.h"

namespace velkor {

void playTone(int hz, int ms) {
    Sound* s = platform().sound;
    if (!s || ms < 0)
        return;
    flushScreen(true);
    if (hz <= 18)
        s->pause(ms);
    else
        s->tone(hz, ms);
}

void errorSound() {
    Sound* s = platform().sound;
    // Without a speaker the error still gets heard: the terminal bell rings once.
    if (s && !s->canPlayTones() && options.errorFrequency > 18)
        s->bell();
    playTone(options.errorFrequency, options.errorLength);
}

} // namespace velkor
