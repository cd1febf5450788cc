// Running a program and plain output through whichever process seam is installed.
#include "platform/process.h"

#include "platform/platform.h"

namespace velkor {

int runProgram(const std::vector<std::string>& argv) {
    Process* p = platform().process;
    return p ? p->run(argv) : ProcessNotFound;
}

void typeHostFile(const std::string& hostPath) {
    if (Process* p = platform().process)
        p->typeFile(hostPath);
}

void waitForPlainEnter() {
    if (Process* p = platform().process)
        p->waitForEnter();
}

} // namespace velkor
