// The one in-memory catalogue.
#pragma once

#include <cstddef>

// True when the catalogue holds at least one volume.
bool catalogHoldsVolumes();
// No volumes, empty working tables and result lists, no current volume.
void emptyCatalog();
