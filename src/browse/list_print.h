// List and print the catalogue.
#pragma once

namespace velkor {

void listToMenu();
void printToMenu();

} // namespace velkor
