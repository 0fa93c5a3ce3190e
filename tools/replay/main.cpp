/*
 * Passes the arguments after the program's name to RunReplayTool and returns its status.
 */
#include "tools/replay/ReplayScript.h"

#include <iostream>

int main(int argc, char** argv)
{
    return kt::tools::RunReplayTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
