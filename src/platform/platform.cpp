// The one registry of platform seams.
#include "platform/platform.h"

Platform& platform() {
    static Platform current;
    return current;
}
