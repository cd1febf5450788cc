// Reading keys: with the key-stroke tone, or raw.
#pragma once

namespace velkor {

// The key-stroke tone, then one key code.
int readKeyWithPrompt();
// One key code without the tone (the second code of an extended key in the editor).
int readKeyRaw();

} // namespace velkor
