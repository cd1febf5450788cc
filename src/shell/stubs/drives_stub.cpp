// Stand-in until the drive layer is built.
#include "platform/drives.h"

int driveCount() { return 3; }
