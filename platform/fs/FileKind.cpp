/*
 * Sorts a path into a kind with a single stat call, so nothing is opened and a pipe cannot block
 * the caller. ProbePath gives the kind and identity, and DescribeSpecialFile turns the kinds that
 * aren't files or folders into words for a message.
 */
#include "platform/fs/FileKind.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace kt::platform {

FileStatus ProbePath(const std::string& path)
{
    FileStatus status;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means a parent in the path is a regular file, so nothing can exist there.
        status.kind = errno == ELOOP ? FileKind::LinkLoop
                      : errno == ENOENT || errno == ENOTDIR ? FileKind::Missing
                                                             : FileKind::Unreadable;
        status.why = std::strerror(errno);
        return status;
    }
    // Set only on success; after a failed probe both stay 0, so check kind before comparing two
    // paths.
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

} // namespace kt::platform
