// Stand-in until this part of the program is built.
#include "browse/list_print.h"

namespace velkor {

void listToMenu() {}
void printToMenu() {}

} // namespace velkor
