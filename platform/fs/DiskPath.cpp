/*
 * Finds, lists and creates files under paths whose case or separators may differ from the disk's.
 * FindExistingPath tries the path as given, then walks it component by component, using the sorted
 * output of ListDirectory to choose a name that differs only in case. The other functions take
 * their path as spelled, so a caller with a foreign path resolves it first.
 */
#include "platform/fs/DiskPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kt::platform {
namespace {

bool Exists(const std::string& path)
{
    // stat follows links, so a link whose target is gone counts as absent.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        // Empty pieces are dropped: "/a//b/" gives "a" and "b". The caller has to remember the
        // leading and trailing slash.
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// The entry of folder whose name equals component without regard to case.
bool MatchComponent(const std::string& folder, const std::string& component, std::string& match)
{
    std::vector<DirectoryItem> items;
    if (!ListDirectory(folder.empty() ? "." : folder, items))
        return false;
    for (const DirectoryItem& item : items) {
        if (::strcasecmp(item.name.c_str(), component.c_str()) == 0) {
            match = item.name;
            return true;
        }
    }
    return false;
}

} // namespace

std::string ToNativeSeparators(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool FindExistingPath(const std::string& path, std::string& resolved)
{
    if (path.empty())
        return false;
    const std::string native = ToNativeSeparators(path);
    if (Exists(native)) {
        resolved = native;
        return true;
    }
    // For "Data\Save.PNG" stored as "data/save.png", current grows from "" to "data/" and then
    // "data/save.png/".
    std::string current = native[0] == '/' ? "/" : "";
    for (const std::string& component : SplitComponents(native)) {
        std::string next = current + component;
        // ListDirectory leaves out "." and "..", so they could never be matched and pass through
        // unchanged.
        if (component != "." && component != ".." && !Exists(next)) {
            std::string match;
            if (!MatchComponent(current, component, match))
                return false;
            next = current + match;
        }
        current = next + "/";
    }
    // At least one component was added, since a path of slashes alone is the root and was found
    // above. The slash the caller wrote is put back, so a regular file named as a folder still
    // fails the last check.
    current.pop_back();
    if (native.back() == '/')
        current += '/';
    resolved = current;
    return Exists(resolved);
}

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ListDirectory(const std::string& folder, std::vector<DirectoryItem>& items)
{
    // Entries are added to what items already holds, and the sort covers them all; on failure
    // items is untouched.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool isDirectory = entry->d_type == DT_DIR;
        // The entry's own type is not enough here: some file systems don't report one, and a link
        // to a folder has to count as a folder.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
            isDirectory = IsDirectory(prefix + name);
        items.push_back({name, isDirectory});
    }
    ::closedir(dir);
    // readdir promises no order. Sorting makes case matching repeatable: "SAVE.DAT" comes before
    // "save.dat".
    std::sort(items.begin(), items.end(),
              [](const DirectoryItem& a, const DirectoryItem& b) { return a.name < b.name; });
    return true;
}

bool MatchesMask(const std::string& name, const std::string& mask)
{
    // fnmatch would demand a real dot for "*.*" and miss a name such as "README".
    if (mask == "*.*" || mask == "*")
        return true;
    return ::fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

bool GetWorkingDirectory(std::string& path)
{
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof(buffer)))
        return false;
    path = buffer;
    return true;
}

bool SetWorkingDirectory(const std::string& path)
{
    return ::chdir(path.c_str()) == 0;
}

bool CreateDirectoryTree(const std::string& path)
{
    if (path.empty() || Exists(path))
        return false;
    std::string current = path[0] == '/' ? "/" : "";
    for (const std::string& component : SplitComponents(path)) {
        current += component;
        // An existing parent is fine. A regular file in the way also gives EEXIST, but then the
        // next mkdir or the final IsDirectory fails. Parents made before a failure remain.
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        current += '/';
    }
    return IsDirectory(path);
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

int AccessFile(const std::string& path, int mode)
{
    // F_OK is 0, so mode 0 tests existence alone, while 6 sets both flags and needs both rights.
    int flags = F_OK;
    if (mode & 2)
        flags |= W_OK;
    if (mode & 4)
        flags |= R_OK;
    return ::access(path.c_str(), flags) == 0 ? 0 : -1;
}

} // namespace kt::platform
