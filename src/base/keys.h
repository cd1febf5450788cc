// Key codes as the program reads them: plain keys as their character, extended keys as 0
// followed by the second code.
#pragma once

namespace velkor {

// Where a whole key is reported (readWholeKey, the key that ended an edit), an extended key
// is this plus its second code, so that it is never the same as a typed character.
inline constexpr int ExtendedKeyBase = 256;

enum KeyCode : int {
    KeyBackspace = 8,
    KeyTab = 9,
    KeyCtrlEnter = 10,
    KeyEnter = 13,
    KeyEsc = 27,
    // Second codes of extended keys.
    KeyShiftTab = 15,
    KeyF1 = 59,
    KeyF2 = 60,
    KeyF3 = 61,
    KeyF4 = 62,
    KeyF5 = 63,
    KeyF6 = 64,
    KeyF7 = 65,
    KeyF8 = 66,
    KeyF9 = 67,
    KeyF10 = 68,
    KeyHome = 71,
    KeyUp = 72,
    KeyPgUp = 73,
    KeyLeft = 75,
    KeyRight = 77,
    KeyEnd = 79,
    KeyDown = 80,
    KeyPgDn = 81,
    KeyIns = 82,
    KeyDel = 83,
    KeyCtrlEnd = 117,
    KeyCtrlHome = 119,
    // No key of the keyboard: the terminal took fewer rows while a key was awaited, so that
    // a list on the screen takes its new geometry at once. Where it is not offered it is
    // ignored, as every extended key is.
    KeyResized = 250,
    // No key of the keyboard either: a character typed that code page 437 cannot hold. A
    // field refuses it with a tone, so that nothing typed is lost unsaid; elsewhere it is
    // ignored.
    KeyUnstorable = 251,
};

} // namespace velkor
