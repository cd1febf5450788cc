// Reading keys: with the key-stroke tone, or raw.
#pragma once

#include "base/keys.h"

namespace velkor {

// The key-stroke tone, then one key code.
int readKeyWithPrompt();
// One key code without the tone (the second code of an extended key in the editor); Enter
// when there is no terminal (the command line).
int readKeyRaw();

// One key as a whole, each code with the key-stroke tone: a plain key as its code, an extended key
// as ExtendedKeyBase + its second code, so that where letters are read an extended key is
// never taken for the letter of its second code.
int readWholeKey();

} // namespace velkor
