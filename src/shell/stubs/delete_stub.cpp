// Stand-in until this part of the program is built.
#include "edit/delete.h"

void deleteMenu() {}
