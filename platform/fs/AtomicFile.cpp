#include "platform/fs/AtomicFile.h"

#include "platform/fs/PrivateFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace kt::platform {
namespace {

std::atomic<int> g_Operations{0};
std::atomic<int> g_FaultPoint{0};

// Called before every file operation of the writers here.
void FaultPoint()
{
    const int operation = ++g_Operations;
    if (operation == g_FaultPoint.load())
        ::raise(SIGKILL);
}

std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The process's umask, read without changing it: setting it to read it back would leave
// other threads a moment to create files under the wrong mask.
mode_t CurrentUmask()
{
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The bytes in a new file beside the target, flushed to the disk; its name in temp.
// mkostemp creates with O_EXCL and mode 0600: a name someone planted (a link included)
// makes it pick another instead of opening it.
bool WriteTemporary(const std::string& path, const void* data, size_t size, std::string& temp, std::string& error,
                    NewFileMode mode = NewFileMode::kUserOnly)
{
    const std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FaultPoint();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    temp = name.data();
    FaultPoint();
    bool written = mode == NewFileMode::kUserOnly || ::fchmod(fd, 0666 & ~CurrentUmask()) == 0;
    written = written && WriteToFile(fd, data, size);
    if (written) {
        FaultPoint();
        written = ::fsync(fd) == 0;
    }
    const int savedErrno = errno;
    FaultPoint();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write " + temp + ": " + std::strerror(written ? errno : savedErrno);
        FaultPoint();
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool IsNameOf(const struct stat& file, const std::string& path)
{
    struct stat other;
    return ::lstat(path.c_str(), &other) == 0 && other.st_dev == file.st_dev && other.st_ino == file.st_ino;
}

void SyncFolderOf(const std::string& path)
{
    FaultPoint();
    const int dir = ::open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        FaultPoint();
        ::fsync(dir);
        FaultPoint();
        ::close(dir);
    }
}

} // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string& error,
                         NewFileMode mode)
{
    std::string temp;
    if (!WriteTemporary(path, data, size, temp, error, mode))
        return false;
    FaultPoint();
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        FaultPoint();
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    SyncFolderOf(path);
    return true;
}

bool ReplaceFileKeepingBackup(const std::string& path, const std::string& backupPath, const void* data, size_t size,
                              std::string& error)
{
    std::string temp;
    if (!WriteTemporary(path, data, size, temp, error))
        return false;
    // What failed and the system's reason, taken before anything else can change errno.
    const auto reason = [](const std::string& what) { return what + ": " + std::strerror(errno); };
    // The new file goes, and the write reports why.
    const auto fail = [&](const std::string& why) {
        error = why;
        FaultPoint();
        ::unlink(temp.c_str());
        return false;
    };
    struct stat current;
    // A write killed after the copy's rename leaves path and backupPath two names of one
    // file: the backup already holds the current file (and a rename between two names of
    // one file does nothing, which would leave the copy's second name behind).
    if (::lstat(path.c_str(), &current) == 0 && S_ISREG(current.st_mode) && !IsNameOf(current, backupPath)) {
        // The new file and the current one swap names in one step, and the current one
        // then becomes the backup: path holds a whole save throughout, with one directory
        // change fewer than a second name would take.
        FaultPoint();
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
            FaultPoint();
            if (::rename(temp.c_str(), backupPath.c_str()) != 0) {
                const std::string why = reason("cannot replace " + backupPath);
                // The current file goes back to its name, as if nothing was written.
                FaultPoint();
                ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
                return fail(why);
            }
            SyncFolderOf(path);
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return fail(reason("cannot replace " + path));
        // A file system that cannot swap names: a second name for the current file,
        // renamed over the backup, keeps path whole. The name derives from the
        // temporary's, which only this call made.
        const std::string link = temp + ".bp";
        FaultPoint();
        if (::link(path.c_str(), link.c_str()) == 0) {
            FaultPoint();
            if (::rename(link.c_str(), backupPath.c_str()) != 0) {
                const std::string why = reason("cannot replace " + backupPath);
                FaultPoint();
                ::unlink(link.c_str());
                return fail(why);
            }
        } else {
            // Nor hard links: the current file moves to the backup; for a moment only
            // the backup is there, whole.
            FaultPoint();
            if (::rename(path.c_str(), backupPath.c_str()) != 0)
                return fail(reason("cannot move " + path + " to " + backupPath));
        }
    }
    FaultPoint();
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(reason("cannot replace " + path));
    SyncFolderOf(path);
    return true;
}

bool RemoveFileDurably(const std::string& path, std::string& error)
{
    FaultPoint();
    if (::unlink(path.c_str()) != 0) {
        error = "cannot remove " + path + ": " + std::strerror(errno);
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool MoveAside(const std::string& path, const std::string& aside, std::string& movedTo, std::string& error)
{
    constexpr int kMostTries = 100;
    for (int n = 1; n <= kMostTries; ++n) {
        const std::string name = n == 1 ? aside : aside + "." + std::to_string(n);
        FaultPoint();
        int moved = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            // A file system that cannot refuse to replace: look first (only the game
            // writes in the player's folder).
            struct stat taken;
            if (::lstat(name.c_str(), &taken) == 0)
                continue;
            moved = ::rename(path.c_str(), name.c_str());
        }
        if (moved == 0) {
            movedTo = name;
            SyncFolderOf(name);
            return true;
        }
        if (errno != EEXIST) {
            error = "cannot move " + path + " to " + name + ": " + std::strerror(errno);
            return false;
        }
    }
    error = "cannot move " + path + " aside: " + aside + " and the next names are taken";
    return false;
}

namespace {

// "<name>.tmp-" and six of mkostemp's letters and digits, with ".bp" after them or not.
bool IsTemporaryName(const std::string& name)
{
    std::string rest = name;
    if (rest.size() > 3 && rest.compare(rest.size() - 3, 3, ".bp") == 0)
        rest.resize(rest.size() - 3);
    constexpr size_t kSuffix = 5 + 6; // ".tmp-XXXXXX"
    if (rest.size() <= kSuffix || rest.compare(rest.size() - kSuffix, 5, ".tmp-") != 0)
        return false;
    for (size_t i = rest.size() - 6; i < rest.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(rest[i])))
            return false;
    }
    return true;
}

} // namespace

int RemoveStaleTemporaries(const std::string& folder)
{
    int removed = 0;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_symlink(error) || !it->is_regular_file(error) || !IsTemporaryName(it->path().filename().string()))
            continue;
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError))
            ++removed;
    }
    return removed;
}

void SetFileFaultPoint(int operation)
{
    g_Operations = 0;
    g_FaultPoint = operation;
}

int GetFileOperationCount()
{
    return g_Operations.load();
}

bool WriteNewFileAtomically(const std::string& path, const void* data, size_t size, std::string& error)
{
    std::string temp;
    if (!WriteTemporary(path, data, size, temp, error))
        return false;
    // A hard link fails when the name is taken, where a rename would replace it.
    FaultPoint();
    const bool linked = ::link(temp.c_str(), path.c_str()) == 0;
    const int savedErrno = errno;
    FaultPoint();
    ::unlink(temp.c_str());
    if (!linked) {
        error = savedErrno == EEXIST ? path + " exists" : "cannot create " + path + ": " + std::strerror(savedErrno);
        return false;
    }
    SyncFolderOf(path);
    return true;
}

} // namespace kt::platform
