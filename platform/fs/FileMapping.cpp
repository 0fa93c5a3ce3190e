#include "platform/fs/FileMapping.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt::platform {

namespace {

std::mutex g_UnreadableLock;
std::set<std::string> g_Unreadable;

bool IsMadeUnreadable(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(g_UnreadableLock);
    return g_Unreadable.count(path) != 0;
}

int OpenForReading(const std::string& path)
{
    if (IsMadeUnreadable(path)) {
        errno = EACCES;
        return -1;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

MapOutcome MapFileViewWithReason(const std::string& path, FileView& view, std::string& problem)
{
    const int fd = OpenForReading(path);
    if (fd < 0) {
        // A dangling link or a missing folder on the way is nothing there, too.
        if (errno == ENOENT || errno == ENOTDIR)
            return MapOutcome::Missing;
        problem = std::strerror(errno);
        return MapOutcome::Unreadable;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
        ::close(fd);
        return MapOutcome::Unreadable;
    }
    if (!S_ISREG(info.st_mode) || info.st_size <= 0) {
        ::close(fd);
        problem = S_ISDIR(info.st_mode) ? "it is a folder" : !S_ISREG(info.st_mode) ? "it is not a file" : "it is empty";
        return MapOutcome::Unreadable;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    const int mapError = errno;
    // The mapping keeps the file alive; the descriptor is not needed any more.
    ::close(fd);
    if (bytes == MAP_FAILED) {
        problem = std::strerror(mapError);
        return MapOutcome::Unreadable;
    }
    view.bytes = static_cast<const uint8_t*>(bytes);
    view.size = size;
    return MapOutcome::Mapped;
}

bool MapFileView(const std::string& path, FileView& view)
{
    std::string problem;
    return MapFileViewWithReason(path, view, problem) == MapOutcome::Mapped;
}

void UnmapFileView(const FileView& view)
{
    if (view.bytes)
        ::munmap(const_cast<uint8_t*>(view.bytes), view.size);
}

void MakeUnreadableForTests(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(g_UnreadableLock);
    g_Unreadable.insert(path);
}

void ClearUnreadableForTests()
{
    const std::lock_guard<std::mutex> lock(g_UnreadableLock);
    g_Unreadable.clear();
}

} // namespace kt::platform
