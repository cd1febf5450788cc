// Stand-in until this part of the program is built.
#include "find/find_files.h"

namespace velkor {

void findFiles() {}

} // namespace velkor
