/*
 * Keeps the movie's save files in one folder below the user's data folder. Prepare has to come
 * first: it checks the configured name, makes the folders level by level and sets m_Path, onto
 * which the reading, writing and deleting methods join their file names. Names that come from the
 * movie pass through ResolveName, which refuses parts that would leave the folder and levels that
 * are symbolic links. Text is written with CRLF line ends and brought to them again when read.
 * Failures are logged, and those that cost the player a save or a read also leave a sentence in
 * m_Problem.
 */
#include "wrapper/src/SaveFolder.h"

#include "core/diag/Log.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/DiskPath.h"
#include "platform/fs/UserFolders.h"
#include "wrapper/src/TextLines.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace wrapper {
namespace {

using kt::core::CLog;
using kt::core::LogError;
using kt::core::LogWarning;

constexpr const char* kChannel = "wrapper";
// Escaped like the payloads StoreData writes, since the players file holds them in that form; the
// options default is plain markup.
constexpr const char* kPlayersDefault = "&lt;data&gt;&lt;/data&gt;";
constexpr const char* kOptionsDefault = "<data></data>";

bool IsSymlink(const std::string& path)
{
    // symlink_status looks at the link itself, not its target. A path that cannot be examined
    // counts as no link.
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

bool Exists(const std::string& path)
{
    std::error_code error;
    // A link counts as existing even when its target is gone, so no default file is written in its
    // place.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// What keeps a save file from being read or written in its place, with what the player
// can do; empty when it is neither a link nor a folder.
std::string DescribeInTheWay(const std::string& path)
{
    // The link is tested first, so a link to a folder is told as a link.
    const char* what = IsSymlink(path) ? "a symbolic link, which is never followed"
                       : kt::platform::IsDirectory(path) ? "a folder"
                                                         : nullptr;
    return what ? std::string("is ") + what + ": move it away and start the game again" : std::string();
}

// One folder level below an existing one.
bool MakeLevel(const std::string& folder)
{
    if (kt::platform::IsDirectory(folder))
        return true;
    std::string trimmed = folder;
    // parent_path of "a/b/" is "a/b", the folder itself; without the trailing slashes it is "a".
    // The parent must already exist, so one call makes one level at most.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::string parent = std::filesystem::path(trimmed).parent_path().string();
    return kt::platform::IsDirectory(parent) && kt::platform::CreateUserFolder(folder);
}

// The folder as it lies on disk, links followed; empty when it does not exist.
std::string RealPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    return error ? std::string() : real.string();
}

bool IsWithin(const std::string& path, const std::string& folder)
{
    // A common beginning is not enough: "/a/bc" starts with "/a/b" but does not lie in it, so a
    // slash must follow. The folder must not be empty, as its last character is read.
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              (folder.back() == '/' || path[folder.size()] == '/'));
}

} // namespace

std::string CSaveFolder::DataFolder(const std::string& base)
{
    return base + "/Pelbrook";
}

// Returns true, with the reason in why, when the name must not be used. The name is judged twice:
// as text, by counting how deep its parts go, and on disk, by following the levels that already
// exist.
bool CSaveFolder::LeavesDataFolder(const std::string& base, const std::string& saveDirName, std::string& why)
{
    if (saveDirName.find('\0') != std::string::npos) {
        why = "the name holds a NUL";
        return true;
    }
    if (!saveDirName.empty() && saveDirName[0] == '/') {
        why = "it is an absolute path";
        return true;
    }
    if (saveDirName.size() >= 2 && saveDirName[1] == ':' && std::isalpha(static_cast<unsigned char>(saveDirName[0]))) {
        why = "it names a drive";
        return true;
    }
    const std::string dataFolder = DataFolder(base);
    const std::string realDataFolder = RealPath(dataFolder);
    std::string level = dataFolder;
    int depth = 0;
    // The last level is included, because SAVE itself may already exist as a link to somewhere
    // else.
    const std::string below = saveDirName + "/SAVE";
    for (size_t start = 0; start <= below.size();) {
        const size_t end = std::min(below.find('/', start), below.size());
        const std::string part = below.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        // "a/../b" goes 1, 0, 1 and passes; "a/../.." goes 1, 0, -1 and is refused at the last
        // part.
        depth += part == ".." ? -1 : 1;
        if (depth < 0) {
            why = "its \"..\" parts climb out of it";
            return true;
        }
        level += "/" + part;
        // Levels that exist are where the saves would really go; a link may lead anywhere.
        const std::string real = RealPath(level);
        // Levels not on disk yet have no real path and are passed over, and without a data folder
        // there is nothing to compare with.
        if (!real.empty() && !realDataFolder.empty() && !IsWithin(real, realDataFolder)) {
            why = level + " leads to " + real;
            return true;
        }
    }
    return false;
}

// A refused name clears m_Path and leaves its reason in m_Outside. If a folder cannot be made,
// m_Path is still set although the result is false.
bool CSaveFolder::Prepare(const std::string& base, const std::string& saveDirName)
{
    m_Outside.clear();
    if (LeavesDataFolder(base, saveDirName, m_Outside)) {
        m_Path.clear();
        return false;
    }
    m_Outside.clear();
    // The data folder itself may be missing in a new account; its parents are made too.
    bool made = kt::platform::CreateUserFolder(base);
    std::string path = DataFolder(base) + "/";
    // Once one level fails, the later ones are not tried, but the path is still completed for the
    // log and m_Path.
    made = made && MakeLevel(path);
    path += saveDirName + "/";
    made = made && MakeLevel(path);
    path += "SAVE/";
    made = made && MakeLevel(path);
    m_Path = path;
    if (!made) {
        CLog::Instance().Print(kChannel, LogError, "cannot make the save folder %s: no save is kept", path.c_str());
        return false;
    }
    // A save killed midway leaves its temporary file; nothing writes here yet.
    if (const int stale = kt::platform::RemoveStaleTemporaries(path))
        CLog::Instance().Print(kChannel, kt::core::LogInfo, "removed %d unfinished temporary files from %s", stale, path.c_str());
    return true;
}

// Whatever already lies at the path is left alone and counts as success, even if it cannot be
// read; that shows up in ReadPlayers.
bool CSaveFolder::WriteDefaultPlayers()
{
    const std::string path = m_Path + "players";
    return Exists(path) || WriteSaveText(path, JoinLinesCrLf({kPlayersDefault}));
}

bool CSaveFolder::ReadOptions(std::string& text)
{
    const std::string path = m_Path + "options";
    // Only a missing file gets the default. The text is then read back from disk, so a first start
    // and a later one take the same way.
    if (!Exists(path) && !WriteSaveText(path, JoinLinesCrLf({kOptionsDefault})))
        return false;
    return ReadSaveText("options", text);
}

// Unlike ReadOptions this makes no file, so WriteDefaultPlayers has to run before it in a new
// folder.
bool CSaveFolder::ReadPlayers(std::string& text)
{
    return ReadSaveText("players", text);
}

bool CSaveFolder::ReadSaveText(const std::string& name, std::string& text)
{
    const std::string path = m_Path + name;
    std::string bytes;
    // The link test comes before the read, so a link's target is not opened. On failure text keeps
    // its old value.
    if (IsSymlink(path) || !ReadFileBytes(path, bytes)) {
        CLog::Instance().Print(kChannel, LogError, "cannot read the save file %s: it is not handed to the movie",
                               path.c_str());
        const std::string inTheWay = DescribeInTheWay(path);
        m_Problem = "the save file " + path + " " + (inTheWay.empty() ? "cannot be read" : inTheWay);
        return false;
    }
    // Splitting and joining again gives the movie CRLF line ends even if the file was edited with
    // others.
    text = JoinLinesCrLf(SplitLines(DecodeTextBytes(bytes)));
    return true;
}

bool CSaveFolder::WriteSaveText(const std::string& path, const std::string& text)
{
    std::string error;
    if (kt::platform::WriteFileAtomically(path, text.data(), text.size(), error))
        return true;
    CLog::Instance().Print(kChannel, LogError, "cannot write the save file: %s", error.c_str());
    const std::string inTheWay = DescribeInTheWay(path);
    // A link or folder in the way is named in preference to the system's error, since the player
    // can do something about it.
    m_Problem = "the save file " + path + " " + (inTheWay.empty() ? "cannot be written: " + error : inTheWay);
    return false;
}

bool CSaveFolder::FindDataName(const std::string& payload, std::string& name)
{
    // The payload is still escaped, so the quotes around the name are "&quot;" and the next "&"
    // ends it: fileName=&quot;slot1&quot; gives slot1. An empty name is found as well, and
    // ResolveName then refuses it.
    static const std::string kMarker = "fileName=&quot;";
    const size_t start = payload.find(kMarker);
    if (start == std::string::npos)
        return false;
    const size_t first = start + kMarker.size();
    const size_t end = payload.find('&', first);
    if (end == std::string::npos)
        return false;
    name = payload.substr(first, end - first);
    return true;
}

// A payload without a file name is only logged; the later failures also set m_Problem. The name is
// resolved before a folder is made, so a refused name leaves nothing on disk.
bool CSaveFolder::StoreData(const std::string& payload)
{
    std::string name, path, why;
    if (!FindDataName(payload, name)) {
        CLog::Instance().Print(kChannel, LogWarning, "data command without a file name dropped");
        return false;
    }
    if (!ResolveName(m_Path, name, path, why)) {
        CLog::Instance().Print(kChannel, LogWarning, "data command for \"%s\" dropped: %s", name.c_str(),
                               why.c_str());
        const std::string inTheWay = DescribeInTheWay(m_Path + name);
        m_Problem = inTheWay.empty() ? "the save file \"" + name + "\" is not kept: " + why
                                     : "the save file " + m_Path + name + " " + inTheWay;
        return false;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Makes at most the last folder: for "a/b/file", a must exist already.
    if (!MakeLevel(folder)) {
        CLog::Instance().Print(kChannel, LogError, "cannot make the folder of the save file %s: the save is not kept",
                               path.c_str());
        m_Problem = "the folder of the save file " + path + " cannot be made";
        return false;
    }
    // Written still escaped, as it arrived; only the line ends change.
    return WriteSaveText(path, JoinLinesCrLf(SplitLines(payload)));
}

// A file that is not there counts as deleted. Failures go to the log and do not touch m_Problem.
bool CSaveFolder::Delete(const std::string& name)
{
    std::string path, why;
    if (!ResolveName(m_Path, name, path, why)) {
        CLog::Instance().Print(kChannel, LogWarning, "delete command for \"%s\" dropped: %s", name.c_str(),
                               why.c_str());
        return false;
    }
    if (Exists(path) && !kt::platform::RemoveFile(path)) {
        CLog::Instance().Print(kChannel, LogWarning, "cannot delete the save file %s", path.c_str());
        return false;
    }
    return true;
}

bool CSaveFolder::ResolveName(const std::string& folder, const std::string& name, std::string& path,
                              std::string& why)
{
    if (name.find('\0') != std::string::npos) {
        why = "the name holds a NUL";
        return false;
    }
    // Converted before the split, so the checks below see each level as a part of its own.
    const std::string slashed = kt::platform::ToNativeSeparators(name);
    std::string result = folder;
    size_t start = 0;
    for (;;) {
        const size_t end = slashed.find('/', start);
        const std::string part = slashed.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Stricter than the check of the folder name: "a/../b" is refused here even though it
        // stays inside. A leading, doubled or trailing slash gives an empty part and is refused
        // too.
        if (part.empty() || part == "." || part == "..") {
            why = "the name has an empty, \".\" or \"..\" part";
            return false;
        }
        if (result.empty() || result.back() != '/')
            result += '/';
        result += part;
        // Asked at each level as the path grows, so a linked folder in the middle is found as well
        // as a linked file at the end.
        if (IsSymlink(result)) {
            why = result + " is a symbolic link";
            return false;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Set only when all parts have passed; after a refusal path is as the caller left it.
    path = result;
    return true;
}

} // namespace wrapper
