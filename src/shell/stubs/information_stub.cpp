// Stand-in until this part of the program is built.
#include "options/information.h"

namespace velkor {

void showInformation() {}

} // namespace velkor
