// Stand-in until this part of the program is built.
#include "browse/list_print.h"

void listToMenu() {}
void printToMenu() {}
