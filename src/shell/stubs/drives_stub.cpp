// Stand-in until the drive layer is built.
#include "platform/drives.h"

int driveCount() { return 3; }

std::string hostPathOf(char, std::string_view, std::string_view) { return std::string(); }
