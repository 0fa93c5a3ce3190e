#include "platform/fs/AtomicFile.h"

#include "platform/fs/PrivateFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace kt::platform {
namespace {

std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The bytes in a new file beside the target, flushed to the disk; its name in temp.
// mkostemp creates with O_EXCL and mode 0600: a name someone planted (a link included)
// makes it pick another instead of opening it.
bool WriteTemporary(const std::string& path, const void* data, size_t size, std::string& temp, std::string& error)
{
    const std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    temp = name.data();
    const bool written = WriteToFile(fd, data, size) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write " + temp + ": " + std::strerror(written ? errno : savedErrno);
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
    std::string temp;
    if (!WriteTemporary(path, data, size, temp, error))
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
    std::string temp;
    if (!WriteTemporary(path, data, size, temp, error))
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
