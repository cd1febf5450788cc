// Stand-in until this part of the program is built.
#include "options/options_menu.h"

void runOptions() {}
