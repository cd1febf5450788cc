// Stand-in until this part of the program is built.
#include "update/update_entries.h"

void updateEntries() {}
