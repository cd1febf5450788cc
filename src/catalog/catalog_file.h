// Saving and reading the catalogue file.
#pragma once

void saveCatalog();
void loadCatalog();
