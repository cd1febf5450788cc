// The dialogue that sets the key-stroke prompt sound and the error sound.
#pragma once

#include <cstdint>
#include <string_view>

namespace velkor {

// One sound: shows frequency and length, plays the tone after each key and changes them by
// the arrow keys (Up/Down the frequency by a factor 1.2, below 5000 and above 15 Hz;
// Right/Left the length, below 200 and above 1 ms). Enter keeps the values, Home sets the
// given defaults, End sets both to 0 (no sound); each ends the dialogue.
void chooseSound(std::int16_t& frequency, std::int16_t& length, std::string_view titleWord,
                 std::int16_t defaultFrequency, std::int16_t defaultLength);

// chooseSound for the prompt sound, then for the error sound.
void chooseSounds();

} // namespace velkor
