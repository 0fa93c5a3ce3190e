#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kt::tools {

// ktimagegen: draws the pictures that recipes describe (format: see main.cpp).
//   ktimagegen [--out-dir DIR] [--font-dir DIR] RECIPE...
// A recipe's output is written under DIR (default: the current folder). Relative font
// paths are found under the font folder, or beside the recipe without one. Every
// recipe is read, checked and drawn before any picture is written: when one fails, each
// failure is told and nothing is written. Returns 0 when all were written, 1 when one
// failed, 2 for a bad command line.
int RunImageGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kt::tools
