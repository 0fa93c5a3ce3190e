#include "platform/fs/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kt::platform {
namespace {

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The bytes in "<path>.tmp", flushed to the disk. A link planted at the temporary name
// is never followed.
bool WriteTemporary(const std::string& temp, const void* data, size_t size, std::string& error)
{
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        error = "cannot write " + temp + ": " + std::strerror(savedErrno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

void SyncFolderOf(const std::string& path)
{
    const int dir = ::open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error)
{
    const std::string temp = path + ".tmp";
    if (!WriteTemporary(temp, data, size, error))
        return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    SyncFolderOf(path);
    return true;
}

bool WriteNewFileAtomically(const std::string& path, const void* data, size_t size, std::string& error)
{
    const std::string temp = path + ".tmp";
    if (!WriteTemporary(temp, data, size, error))
        return false;
    // A hard link fails when the name is taken, where a rename would replace it.
    const bool linked = ::link(temp.c_str(), path.c_str()) == 0;
    const int savedErrno = errno;
    ::unlink(temp.c_str());
    if (!linked) {
        error = savedErrno == EEXIST ? path + " exists" : "cannot create " + path + ": " + std::strerror(savedErrno);
        return false;
    }
    SyncFolderOf(path);
    return true;
}

} // namespace kt::platform
