// devezur: checks, sorts or makes a description file and writes its index.
#include <iostream>
#include <string>
#include <vector>

#include "descriptions/devezur_command.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return velkor::runDevezur(args, std::cout, std::cerr);
}
