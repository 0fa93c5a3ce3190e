/*
 * Stores each message as a small file of its own and shows the stored ones later, deleting a file
 * once its message has been told. The folder is the only state, so what Keep writes in one run is
 * found by TellAll in the next. With an empty folder path Keep tells the message directly, and the
 * other methods find nothing to do.
 */
#include "game/profiles/KeptMessages.h"

#include "app/TellPlayer.h"
#include "core/diag/Log.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileMapping.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace game {

namespace fs = std::filesystem;

namespace {

const char* const kSuffix = ".untold";
constexpr size_t kMaxMessageBytes = 4096;

void LogError(const char* format, const std::string& path, const std::string& problem)
{
    kt::core::CLog::Instance().Print("game", kt::core::LogError, format, path.c_str(), problem.c_str());
}

} // namespace

std::string CKeptMessages::PathOf(const std::string& name) const
{
    return m_Folder + name + kSuffix;
}

void CKeptMessages::Keep(const std::string& name, const std::string& message) const
{
    std::string error;
    // A failed write is logged and falls through to the direct telling, so the message still
    // reaches the player.
    if (!m_Folder.empty()) {
        if (kt::platform::WriteFileAtomically(PathOf(name), message.data(), message.size(), error))
            return;
        LogError("cannot keep a message in %s: %s", PathOf(name), error);
    }
    kt::core::TellPlayer(message);
}

void CKeptMessages::TellAll() const
{
    if (m_Folder.empty())
        return;
    std::vector<std::string> paths;
    std::error_code error;
    // The paths are gathered first because the loop below deletes files from the folder being
    // listed. A listing error ends the gathering, and what was found so far is still told.
    for (fs::directory_iterator it(m_Folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        // The link itself is examined, not its target, so a symbolic link with this extension is
        // passed over.
        if (it->path().extension() == kSuffix && fs::is_regular_file(it->symlink_status(ignored)))
            paths.push_back(it->path().string());
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        kt::platform::FileView view;
        std::string problem;
        std::string message;
        if (kt::platform::MapFileViewWithReason(path, view, problem) == kt::platform::MapOutcome::Mapped) {
            // A longer file is cut: of 5000 bytes the first 4096 are shown.
            message.assign(reinterpret_cast<const char*>(view.bytes), std::min(view.size, kMaxMessageBytes));
            kt::platform::UnmapFileView(view);
        }
        // An empty message opens no box; it is logged and its file removed like an answered one.
        // When TellPlayer returns false the file stays for the next call.
        if (message.empty())
            kt::core::CLog::Instance().Print("game", kt::core::LogWarning,
                                             "the kept message %s is empty or unreadable%s%s", path.c_str(),
                                             problem.empty() ? "" : ": ", problem.c_str());
        else if (!kt::core::TellPlayer(message))
            continue;
        if (!kt::platform::RemoveFileDurably(path, problem))
            LogError("cannot remove %s: %s", path, problem);
    }
}

void CKeptMessages::Forget(const std::string& name) const
{
    std::string problem;
    if (Holds(name) && !kt::platform::RemoveFileDurably(PathOf(name), problem))
        LogError("cannot remove %s: %s", PathOf(name), problem);
}

bool CKeptMessages::Holds(const std::string& name) const
{
    std::error_code error;
    return !m_Folder.empty() && fs::exists(fs::symlink_status(PathOf(name), error));
}

} // namespace game
