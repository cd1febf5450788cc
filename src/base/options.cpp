// The two records every part of the program reads.
#include "base/options.h"

namespace velkor {

Options options;
ShellState shell;

} // namespace velkor
