#include "game/shell/EpisodePacks.h"

#include "game/shell/EpisodeQuests.h"

#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "core/fs/PathFunctions.h"
#include "core/text/Utf.h"
#include "qe/dump/PackQuests.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace game {

using namespace kt;

namespace {

// game.pack is mounted by the file system itself.
constexpr const char* kEpisodePacks[] = {"episode34.pack", "episode56.pack"};
// What the game reads: game.pack and the episodes.
constexpr const auto& kReadPacks = qe::kQuestPacks;

// The disk's names may differ from ours in case, as the packs are opened.
bool IsReadPack(const std::string& name)
{
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(kReadPacks), std::end(kReadPacks), lower) != std::end(kReadPacks);
}

} // namespace

bool MountEpisodePacks()
{
    core::CFileSystem& files = core::CFileSystem::Instance();
    bool mounted = false;
    for (const char* pack : kEpisodePacks)
        mounted = files.AddPack(pack) || mounted;
    // A pack a game maker added under another name would otherwise be ignored unseen.
    std::vector<std::u16string> found;
    core::FindFiles(found, u"*.pack");
    std::sort(found.begin(), found.end());
    for (const std::u16string& name : found) {
        const std::string narrow = core::WideToUtf8(name);
        if (!IsReadPack(narrow))
            core::CLog::Instance().Print("gamepack", core::LogWarning,
                                         "%s is passed over: only game.pack, episode34.pack and episode56.pack "
                                         "are read",
                                         narrow.c_str());
    }
    TellLevelsDroppedByEpisodes();
    return mounted;
}

} // namespace game
