#include "tools/common/CommandLine.h"

namespace kt::tools {

std::string CommandLine::Get(const std::string& option, const std::string& fallback) const
{
    const auto it = options.find(option);
    return it == options.end() ? fallback : it->second;
}

bool ParseCommandLine(const std::vector<std::string>& args, const std::set<std::string>& known,
                      CommandLine& line, std::string& error)
{
    line = CommandLine();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            continue;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            line.arguments.push_back(arg);
            continue;
        }
        if (known.count(arg) == 0) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = "option '" + arg + "' needs a value";
            return false;
        }
        if (!line.options.emplace(arg, args[i + 1]).second) {
            error = "option '" + arg + "' given twice";
            return false;
        }
        ++i;
    }
    return true;
}

} // namespace kt::tools
