// Stand-in until the drive scan is built.
#include "update/scan_position.h"

char scanDrive() { return 'C'; }
const std::string& scanPath() {
    static const std::string root = "\\";
    return root;
}
