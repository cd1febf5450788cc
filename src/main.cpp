// VELKOR: a full-screen disk catalogue.
#include "platform/platform.h"
#include "shell/lifecycle.h"

int main(int argc, char** argv) {
    velkor::installRealPlatform(argc, argv);
    velkor::runProgram();
}
