/*
 * Maps a file just long enough to learn why it cannot be read or to pick one attribute out of its
 * raw bytes, and moves a damaged file out of the way with a log line. Nothing is remembered
 * between calls, and a mapping that succeeds is released within the same call. Since a file that
 * was moved is no longer found under its old path, what it still holds has to be read before
 * SetAside is called.
 */
#include "game/profiles/DamagedFiles.h"

#include "core/diag/Log.h"
#include "game/profiles/Profile.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileMapping.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace game {

namespace {

const char* const kDamagedSuffix = ".bad";

} // namespace

std::string WhyUnreadable(const std::string& path)
{
    kt::platform::FileView view;
    std::string problem;
    if (kt::platform::MapFileViewWithReason(path, view, problem) == kt::platform::MapOutcome::Mapped)
        kt::platform::UnmapFileView(view);
    return problem;
}

bool FindAttributeInFile(const std::string& path, const std::string& key, std::string& value, int& line)
{
    kt::platform::FileView view;
    std::string problem;
    if (kt::platform::MapFileViewWithReason(path, view, problem) != kt::platform::MapOutcome::Mapped)
        return false;
    // Only a window on the mapping: the value has to be copied out before the view is unmapped.
    const std::string_view bytes(reinterpret_cast<const char*>(view.bytes), view.size);
    const std::string opening = key + "=\"";
    bool found = false;
    // Only a whole attribute name: "uid" is not the end of "current_profile_uid".
    for (size_t at = bytes.find(opening); at != std::string_view::npos && !found; at = bytes.find(opening, at + 1)) {
        const char before = at > 0 ? bytes[at - 1] : ' ';
        if (std::isalnum(static_cast<unsigned char>(before)) || before == '_' || before == '-' || before == '.' ||
            before == ':')
            continue;
        const size_t start = at + opening.size();
        const size_t end = bytes.find('"', start);
        // Without a closing quote no later match is possible either, as an opening itself contains
        // a quote; value and line stay untouched.
        if (end == std::string_view::npos)
            break;
        value.assign(bytes.substr(start, end - start));
        line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        found = true;
    }
    kt::platform::UnmapFileView(view);
    return found;
}

std::string FindUidAttribute(const std::string& path, const std::string& key)
{
    std::string uid;
    int line = 0;
    return FindAttributeInFile(path, key, uid, line) && IsValidUid(uid.c_str()) ? uid : std::string();
}

std::string SetAside(const std::string& path, const std::string& what, const std::string& problem)
{
    std::string aside;
    std::string error;
    // The suffix is only the name asked for; aside receives the one really used.
    const bool moved = kt::platform::MoveAside(path, path + kDamagedSuffix, aside, error);
    kt::core::CLog::Instance().Print("game", kt::core::LogError, "%s %s %s; %s", what.c_str(), path.c_str(),
                                     problem.c_str(),
                                     moved ? ("moved aside as " + aside).c_str()
                                           : ("it cannot be moved aside: " + error).c_str());
    return moved ? aside : std::string();
}

} // namespace game
