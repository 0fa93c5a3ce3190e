/*
 * Opens files that belong to the current user alone, writes buffers to them and makes scratch
 * folders. Opening keeps a fixed order: open without truncating, check kind and owner on the
 * descriptor, narrow the mode, and only then empty the file. A refused open closes its descriptor
 * and leaves the reason in the error text.
 */
#include "platform/fs/PrivateFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt::platform {

int OpenPrivateFile(const std::string& path, std::string& error)
{
    // No O_TRUNC here: a file that is not ours must be refused before it is emptied.
    int fd;
    do {
        // O_NOFOLLOW covers the last part of the path only; folders on the way may still be links.
        // O_NONBLOCK makes a named pipe without a reader fail at once instead of waiting.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        error = path + " is not a file of this user";
        ::close(fd);
        return -1;
    }
    // The mode given to open applies only to a file it creates. An existing file of mode 0644
    // gives 0644 & 077 = 044, so it is narrowed before anything new is written.
    if (((info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) || ::ftruncate(fd, 0) != 0) {
        error = "cannot prepare " + path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

int OpenPrivateFileReplacingLink(const std::string& path, bool& replacedLink, std::string& error)
{
    replacedLink = false;
    struct stat info;
    // lstat looks at the link itself. When it fails, as for a missing path, the open below creates
    // the file or reports the error.
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (::unlink(path.c_str()) != 0) {
            error = "cannot remove the symbolic link at " + path + ": " + std::strerror(errno);
            return -1;
        }
        replacedLink = true;
    }
    // A link planted again meanwhile is refused by the open itself.
    return OpenPrivateFile(path, error);
}

bool WriteToFile(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // No progress without an error would otherwise repeat this loop forever.
        if (written == 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void CloseFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool MakePrivateTempFolder(const std::string& prefix, std::string& folder, std::string& error)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base && base[0] == '/' ? std::string(base) : std::string("/tmp")) + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        error = "cannot create a folder like " + pattern + ": " + std::strerror(errno);
        return false;
    }
    folder = name.data();
    return true;
}

} // namespace kt::platform
