/*
 * Opens files for reading and hands back either a read-only memory mapping or a copy of the
 * content. Both ways share one open helper, which first consults a mutex-guarded set of paths that
 * must fail. The kind of file is then judged on the open descriptor rather than on the path, so
 * the file checked is the file used. Mapping refuses an empty file, while the copying read accepts
 * one. A mapped view belongs to the caller until it is unmapped.
 */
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

// Compares the path text exactly, so another spelling of the same file, such as "./a" for "a",
// does not match.
bool IsMadeUnreadable(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(g_UnreadableLock);
    return g_Unreadable.count(path) != 0;
}

// extraFlags: O_NONBLOCK, so that opening a named pipe returns at once.
int OpenForReading(const std::string& path, int extraFlags = 0)
{
    if (IsMadeUnreadable(path)) {
        // Callers build their message from errno, so it is set here as a real failed open would
        // leave it.
        errno = EACCES;
        return -1;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | extraFlags);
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
    // mmap rejects a length of zero, so an empty file is turned away here with a reason of its
    // own.
    if (!S_ISREG(info.st_mode) || info.st_size <= 0) {
        ::close(fd);
        problem = S_ISDIR(info.st_mode) ? "it is a folder" : !S_ISREG(info.st_mode) ? "it is not a file" : "it is empty";
        return MapOutcome::Unreadable;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // Saved before the close, which may overwrite errno.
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
    // A default-constructed view has null bytes and is skipped. The caller's view keeps its
    // pointer afterwards, so a view may be passed here only once.
    if (view.bytes)
        ::munmap(const_cast<uint8_t*>(view.bytes), view.size);
}

namespace {

// A regular file opened without waiting (a pipe opened to read waits for a writer), its
// kind checked on the descriptor; -1 with why otherwise.
int OpenRegularFile(const std::string& path, std::string& why)
{
    // O_NOCTTY keeps a terminal at this path from becoming the controlling terminal before the
    // kind check refuses it.
    const int fd = OpenForReading(path, O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0)
        why = std::strerror(errno);
    else if (S_ISREG(info.st_mode))
        return fd;
    else
        why = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    ::close(fd);
    return -1;
}

} // namespace

bool CanReadRegularFile(const std::string& path, std::string& why)
{
    const int fd = OpenRegularFile(path, why);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& data, std::string& why)
{
    const int fd = OpenRegularFile(path, why);
    if (fd < 0)
        return false;
    // Cleared only once the open has succeeded, so a refused path leaves the caller's data as it
    // was. A read error further on leaves the part read so far.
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
        // Zero marks the end of the file. Reading up to it, rather than to a size asked
        // beforehand, also takes in bytes appended meanwhile.
        if (got == 0)
            break;
        data.insert(data.end(), buffer, buffer + got);
    }
    ::close(fd);
    return true;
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
