// Stand-in until the archive readers are built.
#include "archives/archive_contents.h"

void readArchiveMembers(FileRec&) {}
