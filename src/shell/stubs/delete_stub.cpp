// Stand-in until this part of the program is built.
#include "edit/delete.h"

namespace velkor {

void deleteMenu() {}

} // namespace velkor
