// The Options menu.
#pragma once

namespace velkor {

// What the Options menu needs from the program above it.
struct OptionsHooks {
    // The screen questions (lines, colour or monochrome, direct writes); they leave the new
    // text mode applied.
    void (*screenSetup)() = nullptr;
    // Writes the options to the option file, reporting a failure itself.
    void (*writeOptionFile)() = nullptr;
};

// Runs the menu "Options" until Esc, each entry leading to its dialogue; every change acts
// on options at once. After Esc, always asks "Should these changes be made permanent" and
// on Y calls hooks.writeOptionFile. A missing hook makes its entry do nothing.
void runOptions(const OptionsHooks& hooks);

} // namespace velkor
