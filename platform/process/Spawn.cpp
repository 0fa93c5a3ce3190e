#include "platform/process/Spawn.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kt::platform {
namespace {

bool WaitFor(pid_t pid, int& status, const std::string& name, std::string& error)
{
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = name + ": cannot wait for it: " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// The arguments as the null-ended list the start takes; false when no program is named.
bool ArgumentVector(const std::vector<std::string>& arguments, std::vector<char*>& argv, std::string& error)
{
    if (arguments.empty() || arguments[0].empty()) {
        error = "no program named";
        return false;
    }
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return true;
}

} // namespace

int StartChildProgram(const std::vector<std::string>& arguments, std::string& error, int* errorNumber)
{
    std::vector<char*> argv;
    if (!ArgumentVector(arguments, argv, error))
        return -1;
    pid_t pid = 0;
    const int result = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (result != 0) {
        error = arguments[0] + ": " + std::strerror(result);
        if (errorNumber)
            *errorNumber = result;
        return -1;
    }
    return pid;
}

bool SpawnProgram(const std::vector<std::string>& arguments, bool wait, int* exitStatus, std::string& error)
{
    if (!wait) {
        std::vector<char*> argv;
        if (!ArgumentVector(arguments, argv, error))
            return false;
        // A program left to run by itself is started from a short-lived middle process,
        // which this one reaps at once: the program then belongs to the system's reaper
        // and never stays behind as a zombie of ours. The middle process ends with the
        // start's error number, so a program that cannot start is still reported.
        const pid_t middle = ::fork();
        if (middle < 0) {
            error = arguments[0] + ": cannot start it: " + std::strerror(errno);
            return false;
        }
        if (middle == 0) {
            pid_t pid = 0;
            const int result = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
            ::_exit(result & 0xFF);
        }
        int status = 0;
        if (!WaitFor(middle, status, arguments[0], error))
            return false;
        const int result = WIFEXITED(status) ? WEXITSTATUS(status) : ECHILD;
        if (result != 0) {
            error = arguments[0] + ": " + std::strerror(result);
            return false;
        }
        return true;
    }
    const pid_t pid = StartChildProgram(arguments, error);
    if (pid < 0)
        return false;
    int status = 0;
    if (!WaitFor(pid, status, arguments[0], error))
        return false;
    if (exitStatus)
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

} // namespace kt::platform
