#pragma once
// Reads a process's file under /proc. The process may end between the open and the
// read, which then fails with ESRCH: a stream would throw there, so this reads by hand
// and gives what it got (empty for a process that is gone).
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace kt::testing {

inline std::string ReadProcFile(pid_t pid, const char* name)
{
    std::string text;
    const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return text;
    char chunk[4096];
    for (ssize_t got; (got = ::read(file, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<size_t>(got));
    ::close(file);
    return text;
}

} // namespace kt::testing
