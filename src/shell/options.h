// Built-in defaults of the settings record and the reset of the shell's run-time values.
#pragma once

#include "base/options.h"

namespace velkor {

// Gives every option its built-in default and sets middleRow to 12.
void setDefaultOptions();

// Back to the state of a program that has not started: defaults, no file names.
void resetShellState();

} // namespace velkor
