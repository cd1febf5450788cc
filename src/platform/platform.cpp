// The one registry of platform seams.
#include "platform/platform.h"

namespace velkor {

Platform& platform() {
    static Platform current;
    return current;
}

} // namespace velkor
