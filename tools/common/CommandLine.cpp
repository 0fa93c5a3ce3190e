/*
 * Splits a tool's arguments into valued options and plain arguments, and turns a wrong line into a
 * message and an exit status. Parse runs ParseCommandLine first and looks at the help flag only
 * afterwards, so an unknown option is reported even beside "--help".
 */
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
        // A lone "-" and an empty string count as plain arguments; "-5" standing alone is looked
        // up as an option name.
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
        // The next argument is the value whatever it looks like: "--size --help" stores "--help"
        // and asks for no help. emplace refuses a name already stored, which is how a repeat
        // shows.
        if (!line.options.emplace(arg, args[i + 1]).second) {
            error = "option '" + arg + "' given twice";
            return false;
        }
        // Steps over the value, so it is not read again as an argument.
        ++i;
    }
    return true;
}

int CToolMessages::Fail(const std::string& message) const
{
    m_Err << m_Tool << ": " << message << "\n";
    return 1;
}

int CToolMessages::BadUsage(const std::string& message) const
{
    m_Err << m_Tool << ": " << message << "\n" << m_Usage;
    return 2;
}

bool CToolMessages::Parse(const std::vector<std::string>& args, const std::set<std::string>& known,
                          bool takesArguments, CommandLine& line, int& answer) const
{
    std::string error;
    if (!ParseCommandLine(args, known, line, error)) {
        answer = BadUsage(error);
        return false;
    }
    if (line.help) {
        m_Out << m_Usage;
        answer = 0;
        return false;
    }
    if (!takesArguments && !line.arguments.empty()) {
        answer = BadUsage("unexpected argument '" + line.arguments.front() + "'");
        return false;
    }
    return true;
}

} // namespace kt::tools
