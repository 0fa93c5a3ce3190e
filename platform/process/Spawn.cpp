#include "platform/process/Spawn.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace kt::platform {

bool SpawnProgram(const std::vector<std::string>& arguments, bool wait, int* exitStatus, std::string& error)
{
    if (arguments.empty() || arguments[0].empty()) {
        error = "no program named";
        return false;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int result = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (result != 0) {
        error = arguments[0] + ": " + std::strerror(result);
        return false;
    }
    if (!wait)
        return true;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = arguments[0] + ": cannot wait for it: " + std::strerror(errno);
            return false;
        }
    }
    if (exitStatus)
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

} // namespace kt::platform
