// Puts every global record back as a program that has not started has it.
#pragma once

namespace velkor {

// Each module's reset, in one place, so that every test starts from a clean program.
void resetProgram();

} // namespace velkor
