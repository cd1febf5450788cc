// What the program takes from its environment beyond the seam itself.
#include "platform/environment.h"

#include "platform/platform.h"

namespace velkor {

std::string commandInterpreter() {
    std::string comspec;
    if (platform().environment)
        comspec = platform().environment->variable("COMSPEC");
    return comspec.empty() ? std::string("COMMAND.COM") : comspec;
}

} // namespace velkor
