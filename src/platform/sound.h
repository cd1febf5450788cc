// The sound seam: a tone of a frequency for a time, or a silent wait.
#pragma once

namespace velkor {

class Sound {
  public:
    virtual ~Sound() = default;
    // Sounds hz for ms milliseconds, then silence.
    virtual void tone(int hz, int ms) = 0;
    // Waits ms milliseconds without sound.
    virtual void pause(int ms) = 0;
    // The error sound where no speaker can play tones (the terminal bell).
    virtual void bell() = 0;
    // True when tones can really be played (a Linux console speaker).
    virtual bool canPlayTones() = 0;
};

} // namespace velkor
