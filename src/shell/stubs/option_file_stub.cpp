// Stand-in until this part of the program is built.
#include "shell/option_file.h"

void readOptionFile() {}
