#pragma once
#include <filesystem>
#include <string>

namespace kt::tools {

// A tool's log in a file of its own, in a private scratch folder; the log puts errors
// on standard error as they come, and the warnings follow when Drain runs (at the
// latest when the object goes).
class CLogToStderr {
public:
    // The log file and its folder are named after the tool.
    explicit CLogToStderr(const std::string& tool);
    ~CLogToStderr();
    CLogToStderr(const CLogToStderr&) = delete;
    CLogToStderr& operator=(const CLogToStderr&) = delete;

    // Copies the warnings and errors logged since the last drain to standard error and
    // answers how many there were.
    int Drain();
    // Passes over what was logged since the last drain, untold (what the engine said
    // while the tool used it for a question of its own).
    void Skip();

private:
    std::filesystem::path m_Folder;
    std::filesystem::path m_Path;
    std::streamoff m_Read = 0;
};

} // namespace kt::tools
