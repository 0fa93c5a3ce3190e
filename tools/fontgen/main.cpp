/*
 * Passes the arguments after the program name to RunFontGen and returns its exit code.
 */
#include <iostream>

#include "tools/fontgen/FontGenCommand.h"

int main(int argc, char** argv)
{
    return kt::tools::RunFontGen(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
