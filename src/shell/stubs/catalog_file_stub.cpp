// Stand-in until this part of the program is built.
#include "catalog/catalog_file.h"

void saveCatalog() {}
void loadCatalog() {}
