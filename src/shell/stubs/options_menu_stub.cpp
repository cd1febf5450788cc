// Stand-in until this part of the program is built.
#include "options/options_menu.h"

namespace velkor {

void runOptions() {}

} // namespace velkor
