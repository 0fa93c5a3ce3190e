/*
 * Finds, writes and removes the files of players, which share one folder and are told apart by an
 * eight-character uid followed by a suffix. The listing methods work from one sorted reading of
 * the folder, and PathOf turns the names into paths. WriteChanged remembers the bytes last written
 * to each path so that it can skip an identical write; RemovePlayer drops those entries along with
 * the files, which keeps the memory in step with the disk.
 */
#include "game/profiles/PlayerFiles.h"

#include "app/TellPlayer.h"
#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "core/xml/XmlWriter.h"
#include "game/profiles/Profile.h"
#include "platform/fs/UserFolders.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

// Why the file cannot be removed, found before anything is: empty when it can (or is
// not there).
std::string WhyNotRemovable(const std::string& path, bool folderWritable)
{
    // A path whose status cannot be read passes as no obstacle here; if removing it then fails,
    // RemovePlayer reports that error.
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status))
        return std::string();
    if (!folderWritable)
        return std::make_error_code(std::errc::permission_denied).message();
    // fs::remove takes an empty directory but fails on one with entries, so only the latter is
    // refused.
    if (fs::is_directory(status)) {
        const bool empty = fs::is_empty(path, error);
        if (error)
            return error.message();
        if (!empty)
            return std::make_error_code(std::errc::directory_not_empty).message();
    }
    return std::string();
}

} // namespace

CPlayerFiles::CPlayerFiles(const std::string& folder) : m_Folder(folder)
{
    // The players' files are theirs alone: a new folder is made 0700, and one that an
    // earlier build opened to others is narrowed.
    if (m_Folder.empty() || !kt::platform::CreateUserFolder(m_Folder)) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError, "cannot create the saves folder \"%s\"",
                                         m_Folder.c_str());
        return;
    }
    m_Writable = kt::platform::IsWritableFolder(m_Folder);
    std::error_code error;
    // The status is that of the path itself, so a folder reached through a symbolic link keeps its
    // permissions. A folder at 0755 becomes 0700; one without group or other bits is left alone. A
    // failure to narrow it is ignored.
    const fs::file_status status = fs::symlink_status(m_Folder, error);
    if (!error && fs::is_directory(status) &&
        (status.permissions() & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none)
        fs::permissions(m_Folder, fs::perms::owner_all, fs::perm_options::replace, error);
}

std::string CPlayerFiles::PathOf(const std::string& fileName) const
{
    // Both separators are accepted at the end: "saves" and "saves/" lead to the same file. An
    // empty folder gives the bare file name.
    if (m_Folder.empty() || m_Folder.back() == '/' || m_Folder.back() == '\\')
        return m_Folder + fileName;
    return m_Folder + "/" + fileName;
}

std::string CPlayerFiles::UidOfFileName(const std::string& fileName, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    // The length must match exactly: with a suffix of four characters only names of twelve pass,
    // so a file set aside with something added after its suffix is not taken for a save.
    if (fileName.size() != 8 + length || fileName.compare(8, length, suffix) != 0)
        return std::string();
    const std::string uid = fileName.substr(0, 8);
    return IsValidUid(uid.c_str()) ? uid : std::string();
}

std::vector<std::string> CPlayerFiles::FileNames() const
{
    std::vector<std::string> names;
    std::error_code error;
    // An error while listing ends the loop, and the names read so far are returned. The order of a
    // directory listing is unspecified, hence the sort.
    if (!m_Folder.empty()) {
        for (fs::directory_iterator it(m_Folder, error), end; !error && it != end; it.increment(error))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> CPlayerFiles::ListProfileFiles() const
{
    std::vector<std::string> files;
    for (const std::string& name : FileNames()) {
        // Only the extension is compared, not the uid, so a profile under an unusual name is
        // listed too. The suffix has to be a single extension with its dot to match.
        if (fs::path(name).extension() == kProfileSuffix)
            files.push_back(PathOf(name));
    }
    return files;
}

std::vector<std::string> CPlayerFiles::ListSaveUids() const
{
    std::vector<std::string> uids;
    for (const std::string& name : FileNames()) {
        std::string uid = UidOfFileName(name, kSaveSuffix);
        if (uid.empty())
            uid = UidOfFileName(name, kBackupSuffix);
        if (!uid.empty())
            uids.push_back(uid);
    }
    // A player with both a save and a backup is found twice. unique drops only neighbours, so the
    // sort must come first.
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    return uids;
}

bool CPlayerFiles::HoldsAnyOf(const std::string& uid, std::initializer_list<const char*> suffixes) const
{
    std::error_code error;
    for (const char* suffix : suffixes) {
        // Whatever stands under the name counts, even a directory or a link whose target is gone.
        if (fs::exists(fs::symlink_status(PathOf(uid + suffix), error)))
            return true;
    }
    return false;
}

bool CPlayerFiles::HoldsFilesOf(const std::string& uid) const
{
    return HoldsAnyOf(uid, {kProfileSuffix, kSaveSuffix, kBackupSuffix});
}

bool CPlayerFiles::HoldsSaveOf(const std::string& uid) const
{
    return HoldsAnyOf(uid, {kSaveSuffix, kBackupSuffix});
}

bool CPlayerFiles::WriteChanged(const std::string& path, const kt::core::CXmlWriter& writer)
{
    std::string bytes;
    writer.GetBuffer(bytes);
    std::error_code missing;
    const auto written = m_Written.find(path);
    // Equal bytes are not enough: a file deleted since the last write must be written again.
    if (written != m_Written.end() && written->second == bytes && fs::is_regular_file(path, missing))
        return true;
    if (writer.SaveToFile(kt::core::Utf8ToWide(path))) {
        m_Written[path] = std::move(bytes);
        return true;
    }
    // After a failed write the content on disk is uncertain; forgetting the entry makes the next
    // call write even if the bytes are the same.
    m_Written.erase(path);
    return false;
}

bool CPlayerFiles::RemovePlayer(const std::string& uid, const std::string& name)
{
    // The profile last: a save left behind brings its player back (made again) at the
    // next start, and a profile left behind brings the player back as they were.
    const std::pair<const char*, const char*> files[] = {
        {kSaveSuffix, "saved game"}, {kBackupSuffix, "saved game"}, {kProfileSuffix, "file"}};
    // Logs the reason, tells the player and returns false, so that callers can return its result
    // directly.
    const auto refuse = [&name](const std::string& path, const char* what, const std::string& why,
                                const std::string& removed) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError, "cannot remove %s: %s", path.c_str(), why.c_str());
        kt::core::TellPlayer("The player '" + name + "' is not removed: its " + what + " '" + path +
                             "' cannot be removed (" + why + ")." + removed);
        return false;
    };
    const bool writable = kt::platform::IsWritableFolder(m_Folder);
    // The first pass only checks, so an obstacle found here leaves the player complete instead of
    // half removed.
    for (const auto& [suffix, what] : files) {
        const std::string path = PathOf(uid + suffix);
        const std::string why = WhyNotRemovable(path, writable);
        if (!why.empty())
            return refuse(path, what, why, "");
    }
    // Something that changed after the check: what went is said.
    std::string removed;
    // A file that is absent is no failure, so a player without a backup is removed normally. If
    // the save goes but the backup fails, the message ends with "Already removed:" and the path of
    // the save.
    for (const auto& [suffix, what] : files) {
        const std::string path = PathOf(uid + suffix);
        std::error_code error;
        if (fs::remove(path, error)) {
            removed += " '" + path + "'";
            // Without this, a player made later under the same uid would be compared with the
            // bytes of the removed one.
            m_Written.erase(path);
        } else if (error && error != std::errc::no_such_file_or_directory) {
            return refuse(path, what, error.message(),
                          removed.empty() ? "" : " Already removed:" + removed + ".");
        }
    }
    return true;
}

} // namespace game
