// Stand-in until this part of the program is built.
#include "edit/modify.h"

void modifyMenu() {}
