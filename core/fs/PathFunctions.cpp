/*
 * Joins, cuts and searches paths as text, and passes disk work on to the platform layer. Wide
 * paths are turned into UTF-8 with native separators on the way there. Opening for reading and
 * access tests go through FindExistingPath, which yields the spelling on disk, while writing and
 * deleting take the path as given. The functions that build paths work on a local copy and assign
 * it last, so a failure leaves the caller's string unchanged.
 */
#include "core/fs/PathFunctions.h"

#include "core/text/Utf.h"
#include "platform/fs/DiskPath.h"

#include <cstring>

namespace kt::core {
namespace {

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

std::string Native(const std::u16string& path)
{
    return platform::ToNativeSeparators(WideToUtf8(path));
}

// "." and ".." folded away, lexically.
std::u16string Canonical(const std::u16string& path)
{
    // "a/./b//../c/" becomes "a/c": empty parts and "." are dropped, and with them a separator at
    // the end. The disk is not consulted, so a link before ".." is treated like a plain folder.
    const bool absolute = !path.empty() && IsSeparator(path[0]);
    std::vector<std::u16string> parts;
    size_t start = 0;
    // start may equal the size, which gives one last empty part; an empty path takes that single
    // turn too.
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const std::u16string part = path.substr(start, end - start);
        if (part == u"..") {
            // ".." removes a real name before it. With none left, a relative path keeps it
            // ("../../x" stays), while an absolute one drops it ("/../x" becomes "/x").
            if (!parts.empty() && parts.back() != u"..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::u16string result = absolute ? u"/" : u"";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            result += u'/';
        result += parts[i];
    }
    return result;
}

// The folder part of a mask with "/" at its end; empty for a bare mask.
std::string MaskFolder(const std::string& mask)
{
    const size_t slash = mask.find_last_of('/');
    return slash == std::string::npos ? std::string() : mask.substr(0, slash + 1);
}

bool IsReadMode(const char* mode)
{
    // "r+" can write, so it does not count as reading.
    return mode && mode[0] == 'r' && !std::strchr(mode, '+');
}

} // namespace

const char16_t* GetFileExtension(const char16_t* path)
{
    if (!path)
        return nullptr;
    const char16_t* dot = nullptr;
    const char16_t* p = path;
    for (; *p; ++p) {
        // A dot in a folder name does not count: "a.b/c" has no extension, "a.b/c.tar.gz" has
        // ".gz".
        if (IsSeparator(*p))
            dot = nullptr;
        else if (*p == u'.')
            dot = p;
    }
    return dot ? dot : p;
}

const char16_t* GetFileName(const char16_t* path)
{
    if (!path)
        return nullptr;
    const char16_t* name = path;
    for (const char16_t* p = path; *p; ++p) {
        // A separator that ends the text starts no new component, so "a/b/" gives "b/".
        if (IsSeparator(*p) && p[1])
            name = p + 1;
    }
    return name;
}

bool CombinePathBuffer(std::u16string& destination, const std::u16string& folder, const std::u16string& file)
{
    std::u16string joined;
    // An empty file yields the folder alone, and an empty folder or an absolute file yields the
    // file alone.
    if (file.empty() || !IsPathRelative(file) || folder.empty())
        joined = file.empty() ? folder : file;
    else
        joined = folder + u'/' + file;
    joined = Canonical(joined);
    // The longest result is 259 characters, which leaves one of the 260 for a closing zero.
    if (joined.size() >= kMaxPath)
        return false;
    destination = joined;
    return true;
}

bool IsPathRelative(const std::u16string& path)
{
    return path.empty() || !IsSeparator(path[0]);
}

bool AppendPath(std::u16string& path, const std::u16string& more)
{
    size_t skip = 0;
    // Separators at the start of more are skipped, so it extends the path and never replaces it:
    // "saves" and "/a" give "saves/a". If nothing is left after them, no separator is added.
    // Unlike CombinePathBuffer, this keeps "." and "..".
    while (skip < more.size() && IsSeparator(more[skip]))
        ++skip;
    std::u16string joined = path;
    if (skip < more.size()) {
        if (!joined.empty() && !IsSeparator(joined.back()))
            joined += u'/';
        joined.append(more, skip, std::u16string::npos);
    }
    if (joined.size() >= kMaxPath)
        return false;
    path = joined;
    return true;
}

bool GetCurrentDirectory(std::u16string& path)
{
    std::string current;
    if (!platform::GetWorkingDirectory(current))
        return false;
    std::u16string wide = Utf8ToWide(current);
    // The limit counts UTF-16 units after the conversion, not the bytes of the UTF-8 text.
    if (wide.size() > kMaxCurrentDirectory)
        return false;
    path = wide;
    return true;
}

bool SetCurrentDirectory(const std::u16string& path)
{
    return platform::SetWorkingDirectory(Native(path));
}

bool CreateDirectories(const std::u16string& path)
{
    return platform::CreateDirectoryTree(Native(path));
}

bool RemoveFileName(std::u16string& path)
{
    if (path.size() < 2 || IsSeparator(path.back()))
        return false;
    size_t cut = path.size();
    // Stops with cut just behind the last separator; the resize then drops that separator too, so
    // "a/b/c" becomes "a/b".
    while (cut > 0 && !IsSeparator(path[cut - 1]))
        --cut;
    path.resize(cut == 0 ? 0 : cut - 1);
    return true;
}

void FindFiles(std::vector<std::u16string>& list, const std::u16string& mask)
{
    const std::string native = Native(mask);
    const std::string folder = MaskFolder(native);
    const std::string pattern = native.substr(folder.size());
    std::string found;
    if (pattern.empty() || !platform::FindExistingPath(folder.empty() ? "." : folder, found))
        return;
    std::vector<platform::DirectoryItem> items;
    platform::ListDirectory(found, items);
    for (const platform::DirectoryItem& item : items) {
        // found serves for listing only; results carry the folder as the mask spells it, and a
        // bare mask gives bare names.
        if (platform::MatchesMask(item.name, pattern))
            list.push_back(Utf8ToWide(folder + item.name));
    }
}

void ForEachFile(const char* folder, PathCallback callback, void* userData)
{
    if (!folder || !*folder || !callback)
        return;
    std::string prefix = folder;
    if (prefix.back() != '/' && prefix.back() != '\\')
        prefix += '/';
    std::string found;
    if (!platform::FindExistingPath(prefix, found))
        return;
    // The listing is complete before the first callback, so the loop does not depend on files the
    // callback adds or removes.
    std::vector<platform::DirectoryItem> items;
    platform::ListDirectory(found, items);
    for (const platform::DirectoryItem& item : items) {
        // The path is a temporary string that ends with the call, so a callback that needs it
        // later has to copy it.
        if (!item.isDirectory)
            callback(userData, (prefix + item.name).c_str());
    }
}

FILE* OpenFileA(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    std::string target = platform::ToNativeSeparators(path);
    // When reading, target becomes the path found on disk, and a missing file ends here. Other
    // modes keep the given spelling, which is also the name a new file gets.
    if (IsReadMode(mode) && !platform::FindExistingPath(path, target))
        return nullptr;
    return std::fopen(target.c_str(), mode);
}

FILE* OpenFileW(const std::u16string& path, const std::u16string& mode)
{
    return OpenFileA(WideToUtf8(path).c_str(), WideToUtf8(mode).c_str());
}

int FileAccessA(const char* path, int mode)
{
    std::string found;
    // A null path and a file that is not found both give -1, whatever the mode.
    if (!path || !platform::FindExistingPath(path, found))
        return -1;
    return platform::AccessFile(found, mode);
}

int FileAccessW(const std::u16string& path, int mode)
{
    return FileAccessA(WideToUtf8(path).c_str(), mode);
}

bool DeleteFile(const std::u16string& path)
{
    return platform::RemoveFile(Native(path));
}

} // namespace kt::core
