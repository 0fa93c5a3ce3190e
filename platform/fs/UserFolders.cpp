/*
 * Finds the user's folders from the environment first, then from stored settings or fixed names.
 * An environment value counts only when it is an absolute path, so unset, empty and relative ones
 * fall through to the next source. The data and documents lookups need the home folder only when
 * their own variable does not settle the matter, and fail if it is unknown then. The lookups do
 * not check that a folder exists; testing and creating are separate calls.
 */
#include "platform/fs/UserFolders.h"

#include "platform/fs/DiskPath.h"

#include <cstdlib>
#include <fstream>
#include <limits.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace kt::platform {
namespace {

bool IsAbsolute(const char* path)
{
    return path && path[0] == '/';
}

// The folder named by a setting of "user-dirs.dirs": a double-quoted value, either
// absolute or starting with "$HOME". False when the line does not set the key.
bool ParseUserDirLine(const std::string& line, const std::string& key, const std::string& home,
                      std::string& folder)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, key.size(), key) != 0)
        return false;
    i += key.size();
    // The equals sign and quote must follow the key directly, so a longer name that merely begins
    // with the key does not match.
    if (line.compare(i, 2, "=\"") != 0)
        return false;
    std::string value;
    for (i += 2; i < line.size() && line[i] != '"'; ++i) {
        // A backslash makes the next character literal, so an escaped quote does not end the
        // value.
        if (line[i] == '\\' && i + 1 < line.size())
            ++i;
        value += line[i];
    }
    // The closing quote was never found, so the line is refused.
    if (i >= line.size())
        return false;
    // "$HOME" must stand alone or be followed by a slash. With home "/home/u", "$HOME/Docs" gives
    // "/home/u/Docs", while "$HOMEWORK" is refused.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
        folder = home + value.substr(5);
        return true;
    }
    if (!value.empty() && value[0] == '/') {
        folder = value;
        return true;
    }
    return false;
}

bool ReadUserDir(const std::string& key, const std::string& home, std::string& folder)
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file = (IsAbsolute(config) ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    // Stays true once a line has matched. Later lines that do not match leave folder alone, since
    // the parser writes it only on success. A file that cannot be opened yields no lines and so
    // false.
    bool found = false;
    std::string line;
    // As in the shell that reads the file, a later setting wins.
    while (std::getline(in, line))
        found = ParseUserDirLine(line, key, home, folder) || found;
    return found;
}

} // namespace

bool GetHomeFolder(std::string& folder)
{
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) {
        folder = home;
        return true;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system names no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry;
    passwd* result = nullptr;
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result ||
        !IsAbsolute(result->pw_dir))
        return false;
    // pw_dir points into the local buffer, so the text is copied out before that goes away.
    folder = result->pw_dir;
    return true;
}

bool GetUserDataFolder(std::string& folder)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (IsAbsolute(data)) {
        folder = data;
        return true;
    }
    std::string home;
    if (!GetHomeFolder(home))
        return false;
    folder = home + "/.local/share";
    return true;
}

bool GetDocumentsFolder(std::string& folder)
{
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    if (IsAbsolute(documents)) {
        folder = documents;
        return true;
    }
    std::string home;
    if (!GetHomeFolder(home))
        return false;
    if (!ReadUserDir("XDG_DOCUMENTS_DIR", home, folder))
        folder = home + "/Documents";
    return true;
}

bool CreateUserFolder(const std::string& path)
{
    return IsDirectory(path) || CreateDirectoryTree(path);
}

bool IsWritableFolder(const std::string& path)
{
    // Making a file in a folder takes search permission as well as write permission.
    return !path.empty() && IsDirectory(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool GetProgramFolder(std::string& folder)
{
    char path[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminator and cuts a long target silently, so a completely filled buffer
    // is treated as cut off.
    if (size <= 0 || static_cast<size_t>(size) >= sizeof path)
        return false;
    const std::string program(path, static_cast<size_t>(size));
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return false;
    // "/usr/bin/tool" gives "/usr/bin"; for "/tool" the slash is at 0 and the root itself is kept.
    folder = slash == 0 ? "/" : program.substr(0, slash);
    return true;
}

} // namespace kt::platform
