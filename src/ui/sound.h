// The prompt and error tones, through the Sound seam.
#pragma once

namespace velkor {

// A tone of hz for ms milliseconds; 18 Hz and below is silent but still waits.
void playTone(int hz, int ms);
void errorSound();

} // namespace velkor
