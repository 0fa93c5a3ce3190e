/*
 * Dispatches a tool's named command inside the folder given on its command line. The folder is
 * entered before the name is looked up, so a bad folder answers 1 even when the command is unknown
 * too.
 */
#include "tools/common/FolderCommand.h"

#include "tools/common/LogToStderr.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kt::tools {
namespace {

int Usage(const char* tool, const std::vector<SFolderCommand>& commands)
{
    const char* lead = "usage: ";
    for (const SFolderCommand& command : commands) {
        std::fprintf(stderr, "%s%s %s <folder>\n", lead, tool, command.Name);
        lead = "       ";
    }
    return 2;
}

} // namespace

int RunFolderCommand(const char* tool, int argc, char** argv, const std::vector<SFolderCommand>& commands)
{
    if (argc != 3)
        return Usage(tool, commands);
    std::error_code error;
    std::filesystem::current_path(argv[2], error);
    if (error) {
        std::fprintf(stderr, "%s: cannot enter %s\n", tool, argv[2]);
        return 1;
    }
    // Lives until the command has answered; its destructor then drains the warnings still in the
    // log.
    CLogToStderr log(tool);
    for (const SFolderCommand& command : commands) {
        if (std::strcmp(argv[1], command.Name) == 0)
            return command.Run();
    }
    return Usage(tool, commands);
}

} // namespace kt::tools
