#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kt::tools {

// "--name value" options and plain arguments of a tool's command line.
struct CommandLine {
    std::map<std::string, std::string> options;
    std::vector<std::string> arguments;
    bool help = false; // "--help" or "-h" was given

    bool Has(const std::string& option) const { return options.count(option) != 0; }
    std::string Get(const std::string& option, const std::string& fallback = {}) const;
};

// Every option takes one value and may be given once; unknown options are errors.
bool ParseCommandLine(const std::vector<std::string>& args, const std::set<std::string>& known,
                      CommandLine& line, std::string& error);

} // namespace kt::tools
