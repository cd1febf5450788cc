// Stand-in until this part of the program is built.
#include "descriptions/add_descriptions.h"

namespace velkor {

void addDescriptions() {}

} // namespace velkor
