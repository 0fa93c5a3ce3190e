#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kt::tools {

// Runs ktsoundgen with its arguments (without the program name); the exit status.
int RunSoundGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kt::tools
