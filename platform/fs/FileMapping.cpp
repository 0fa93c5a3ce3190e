#include "platform/fs/FileMapping.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt::platform {

bool MapFileView(const std::string& path, FileView& view)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping keeps the file alive; the descriptor is not needed any more.
    ::close(fd);
    if (bytes == MAP_FAILED)
        return false;
    view.bytes = static_cast<const uint8_t*>(bytes);
    view.size = size;
    return true;
}

void UnmapFileView(const FileView& view)
{
    if (view.bytes)
        ::munmap(const_cast<uint8_t*>(view.bytes), view.size);
}

} // namespace kt::platform
