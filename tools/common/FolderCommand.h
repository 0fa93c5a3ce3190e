#pragma once
#include <vector>

namespace kt::tools {

// One command of a tool called as "<tool> <command> <folder>".
struct SFolderCommand {
    const char* Name;
    int (*Run)();
};

// Runs "<tool> <command> <folder>": enters the folder, sends the log to standard error
// and runs the named command, answering what it answers. A wrong argument count or an
// unknown command prints the usage (a line per command) and answers 2; a folder that
// cannot be entered answers 1.
int RunFolderCommand(const char* tool, int argc, char** argv, const std::vector<SFolderCommand>& commands);

} // namespace kt::tools
