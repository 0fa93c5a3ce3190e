#include "platform/fs/FileKind.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt::platform {

FileStatus ProbePath(const std::string& path)
{
    FileStatus status;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        status.kind = errno == ELOOP ? FileKind::LinkLoop
                      : errno == ENOENT || errno == ENOTDIR ? FileKind::Missing
                                                             : FileKind::Unreadable;
        status.why = std::strerror(errno);
        return status;
    }
    status.device = static_cast<uint64_t>(info.st_dev);
    status.inode = static_cast<uint64_t>(info.st_ino);
    if (S_ISREG(info.st_mode))
        status.kind = FileKind::File;
    else if (S_ISDIR(info.st_mode))
        status.kind = FileKind::Folder;
    else if (S_ISFIFO(info.st_mode))
        status.kind = FileKind::Pipe;
    else if (S_ISSOCK(info.st_mode))
        status.kind = FileKind::Socket;
    else
        status.kind = FileKind::Device;
    return status;
}

const char* DescribeSpecialFile(FileKind kind)
{
    switch (kind) {
    case FileKind::Pipe:
        return "a named pipe";
    case FileKind::Socket:
        return "a socket";
    case FileKind::Device:
        return "a device";
    default:
        return nullptr;
    }
}

bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& data, std::string& why)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat info;
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        why = known ? "it is not a regular file" : std::strerror(errno);
        ::close(fd);
        return false;
    }
    data.clear();
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        data.insert(data.end(), buffer, buffer + got);
    }
    ::close(fd);
    return true;
}

} // namespace kt::platform
