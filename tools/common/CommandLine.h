#pragma once
#include <map>
#include <ostream>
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

// What a tool says when it stops early: "<tool>: message" on its error stream, with its
// usage after it when the command line was wrong.
class CToolMessages {
public:
    CToolMessages(const char* tool, const char* usage, std::ostream& out, std::ostream& err)
        : m_Tool(tool), m_Usage(usage), m_Out(out), m_Err(err)
    {
    }

    // Answers 1.
    int Fail(const std::string& message) const;
    // Answers 2.
    int BadUsage(const std::string& message) const;
    // The command line parsed against the known options. False when the tool stops here,
    // with its answer: 2 after a wrong line (reported), 0 after "--help" (the usage on
    // the output). Plain arguments are wrong unless the tool takes them.
    bool Parse(const std::vector<std::string>& args, const std::set<std::string>& known, bool takesArguments,
               CommandLine& line, int& answer) const;

private:
    const char* m_Tool;
    const char* m_Usage;
    std::ostream& m_Out;
    std::ostream& m_Err;
};

} // namespace kt::tools
