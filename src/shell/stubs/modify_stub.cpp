// Stand-in until this part of the program is built.
#include "edit/modify.h"

namespace velkor {

void modifyMenu() {}
void modifyVolume(bool, int) {}
void modifySubdir(bool, int) {}
void modifyFile(bool, int) {}

} // namespace velkor
