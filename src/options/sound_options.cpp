// Choosing the prompt and error sounds with the arrow keys, hearing each change.
#include "options/sound_options.h"

#include <string>

#include "base/keys.h"
#include "base/options.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/sound.h"

namespace velkor {

namespace {

// The factor 1.2 in whole numbers, so that a quotient that is whole stays exact.
std::int16_t timesOnePointTwo(std::int16_t value) {
    // The + 1 makes small values grow although the division cuts them: 1 gives 6 / 5 + 1 = 2. The
    // product is worked out in int, and below the limit of 5000 the result still fits 16 bits:
    // 4999 gives 5999.
    return static_cast<std::int16_t>(value * 6 / 5 + 1);
}
std::int16_t byOnePointTwo(std::int16_t value) {
    // The - 1 does not make this an exact inverse: 200 goes up to 241 and comes back as 199.
    return static_cast<std::int16_t>(value * 5 / 6 - 1);
}

void showValues(std::int16_t frequency, std::int16_t length) {
    gotoXY(27, shell.middleRow + 4);
    // The blank at the end wipes the last character left over when a value loses a digit, as from
    // 100 to 82.
    writeText("Frequency=" + std::to_string(frequency) + "  Length=" + std::to_string(length) +
              " ");
}

} // namespace

void chooseSound(std::int16_t& frequency, std::int16_t& length, std::string_view titleWord,
                 std::int16_t defaultFrequency, std::int16_t defaultLength) {
    showScreenMessage("Use arrow keys () to choose " + std::string(titleWord) + " sound.");
    showAtMiddle(2, "[HOME] for default - [END] for no sound - [ENTER] to accept");
    for (;;) {
        showValues(frequency, length);
        playTone(frequency, length);
        int key = readKeyRaw();
        if (key == KeyEnter)
            return;
        // A 0 announces a special key whose code comes with the next read; any other key but Enter
        // just plays the tone again.
        if (key != 0)
            continue;
        switch (readKeyRaw()) {
        case KeyHome:
            frequency = defaultFrequency;
            length = defaultLength;
            return;
        case KeyEnd:
            frequency = 0;
            length = 0;
            return;
        // After no sound, Up brings the frequency from 0 to 1, and Right does the same for the
        // length.
        case KeyUp:
            if (frequency < 5000)
                frequency = timesOnePointTwo(frequency);
            break;
        case KeyDown:
            // The limit is tested before the step, so a step can pass it: 16 becomes 12, and 12
            // stays.
            if (frequency > 15)
                frequency = byOnePointTwo(frequency);
            break;
        case KeyRight:
            if (length < 200)
                length = timesOnePointTwo(length);
            break;
        case KeyLeft:
            if (length > 1)
                length = byOnePointTwo(length);
            break;
        default:
            break;
        }
    }
}

void chooseSounds() {
    chooseSound(options.promptFrequency, options.promptLength, "key stroke prompt", 200, 5);
    chooseSound(options.errorFrequency, options.errorLength, "ERROR message", 500, 200);
}

} // namespace velkor
