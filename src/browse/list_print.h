// List and print the catalogue.
#pragma once

void listToMenu();
void printToMenu();
