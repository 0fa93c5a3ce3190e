/*
 * Finds or makes a private folder for the user, turns object names into file names, and uses flock
 * on such a file to decide which process holds a name. A caller gets the folder first and then
 * acquires a lock in it. The kernel frees the lock when the descriptor closes, also when the
 * process dies, so a leftover lock file blocks nobody.
 */
#include "platform/shell/SingleInstance.h"

#include "platform/fs/UserFolders.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt::platform {
namespace {

constexpr size_t kMaxNameLength = 64;

std::string Describe(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

bool IsSafeChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

uint32_t HashName(const std::string& name)
{
    // Processes meet on one file only if they compute the same hash, so a changed formula would
    // part a new build from one still running.
    uint32_t hash = 2166136261u; // FNV-1a
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// Opens a folder that must belong to this user; access for others is taken away.
bool MakePrivate(const std::string& path, std::string& error)
{
    // O_NOFOLLOW refuses a symbolic link as the last part of the path. Owner check and mode change
    // both go through this descriptor, so they concern the same folder even if the name is moved
    // meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = Describe("cannot open folder", path);
        return false;
    }
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && info.st_uid == ::getuid();
    if (!ok)
        error = "folder " + path + " does not belong to this user";
    else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        error = Describe("cannot restrict folder", path);
        ok = false;
    }
    ::close(fd);
    return ok;
}

bool IsPrivateFolder(const char* path)
{
    struct stat info;
    return ::lstat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

} // namespace

bool GetUserRuntimeFolder(const std::string& program, std::string& folder, std::string& error)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative path, or a folder that group or others can access, is passed over and not
    // corrected; the fallback is used then.
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime)) {
        folder = runtime;
        return true;
    }
    // Not in the shared temporary folder: another user could make the name first.
    std::string data;
    if (!GetUserDataFolder(data)) {
        error = "no runtime folder and no data folder for the single-instance lock";
        return false;
    }
    const std::string fallback = data + "/" + MakeSafeFileName(program) + "-runtime";
    // EEXIST is the normal case after the first run. mkdir's mode does nothing to an existing
    // folder, which is why MakePrivate follows.
    if (!CreateUserFolder(data) || (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)) {
        error = Describe("cannot create folder", fallback);
        return false;
    }
    if (!MakePrivate(fallback, error))
        return false;
    folder = fallback;
    return true;
}

std::string MakeSafeFileName(const std::string& name)
{
    std::string safe = name.substr(0, kMaxNameLength);
    // "My App" becomes "My_App-" and eight hex digits, while "My_App" stays as it is, so the two
    // do not collide. An empty name yields the hash part alone, and the longest result is 64 + 9 =
    // 73 bytes.
    bool changed = safe.empty() || safe.size() < name.size();
    for (char& c : safe) {
        if (!IsSafeChar(c)) {
            c = '_';
            changed = true;
        }
    }
    if (changed) {
        char hash[16];
        std::snprintf(hash, sizeof hash, "-%08x", HashName(name));
        safe += hash;
    }
    return safe;
}

InstanceLock::Result InstanceLock::Acquire(const std::string& folder, const std::string& name, std::string& error)
{
    // A lock still held here through another descriptor would conflict with the new one, and the
    // object would report itself as HeldElsewhere.
    Release();
    const std::string path = folder + "/" + MakeSafeFileName(name) + ".lock";
    int fd;
    do {
        // Without O_CLOEXEC a program started from this process would share the lock and could
        // keep it after this process ends.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = Describe("cannot open lock file", path);
        return Result::Failed;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        error = "lock file " + path + " is not a file of this user";
        ::close(fd);
        return Result::Failed;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Taken before close, which may change errno.
        const bool held = errno == EWOULDBLOCK;
        if (!held)
            error = Describe("cannot lock", path);
        ::close(fd);
        return held ? Result::HeldElsewhere : Result::Failed;
    }
    m_Fd = fd;
    return Result::Acquired;
}

void InstanceLock::Release()
{
    // The file stays: removing it while another process has it open would let two
    // processes each lock a different file of the same name.
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
}

} // namespace kt::platform
