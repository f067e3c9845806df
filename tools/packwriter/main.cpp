// Turns a folder into a "VOPK" pack; see PackWriterCommand.h for the options.

#include <iostream>
#include <string>
#include <vector>

#include "tools/packwriter/PackWriterCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return packwriter::RunPackWriterCommand(arguments, std::cout, std::cerr);
}
