// Stand-in until this part of the program is built.
#include "catalog/catalog.h"

bool catalogHoldsVolumes() { return false; }
void emptyCatalog() {}
