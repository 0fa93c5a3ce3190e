#include "game/session/SaveCheck.h"

#include "core/diag/Log.h"
#include "core/io/Checksum.h"
#include "core/time/TimeSystem.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/session/GameWindow.h"
#include "game/session/ObjectPictures.h"
#include "game/session/SaveLayout.h"
#include "gui/input/InputPlayer.h"
#include "qe/objects/GroupObject.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"
#include "sound/NullSoundPort.h"
#include "sound/SoundPort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

namespace game {

namespace {

constexpr size_t kFaultsTold = 8;

struct SSaveCheck {
    bool Enabled = false;
    bool Failed = false;
    std::string Replay;
    // The start pictures of each mini-game's scene, by the guid of its block.
    std::map<uint64_t, std::vector<SObjectPicture>> Starts;
    std::set<std::string> Told;
    // Faults known and not yet mended: a fault whose text holds one of these is told as
    // known and fails nothing.
    std::vector<std::string> Known;
};

SSaveCheck& Check()
{
    static SSaveCheck check;
    return check;
}

// The open mini-games: those active on the scene on top.
std::vector<CMinigame*> OpenMinigames(CGameWindow& game)
{
    std::vector<CMinigame*> open;
    const qe::CScene* top = game.GetSceneStack().GetTopScene();
    const CMinigameHost& host = game.GetMinigameHost();
    for (size_t i = 0; i < host.GetActiveCount(); ++i)
        if (top && host.GetActive(i)->GetScene() == top)
            open.push_back(host.GetActive(i));
    return open;
}

// A mini-game keeps its state when it writes some into the save, or when it takes it
// from its scene's objects, which the level block holds.
bool KeepsState(CMinigame& minigame)
{
    static const char* const kKeptByObjects[] = {"minigame_street_organ", "minigame_graveyard_door"};
    for (const char* name : kKeptByObjects)
        if (std::strcmp(minigame.GetMinigameName(), name) == 0)
            return true;
    qe::CBinaryWriter probe;
    probe.Allocate(CMinigameHost::kStateSize);
    minigame.SaveState(probe);
    return probe.GetLength() > 0;
}

CMinigame* FindByBlock(CMinigameHost& host, uint64_t guid)
{
    for (size_t i = 0; i < host.GetCreatedCount(); ++i)
        if (host.GetCreated(i)->GetBlockGuid() == guid)
            return host.GetCreated(i);
    return nullptr;
}

void CollectGuids(const qe::CSceneObject& object, const std::string& parent, std::map<uint64_t, std::string>& out)
{
    const std::string path = parent + "/" + object.GetName().GetText();
    out[object.GetGuid()] = path;
    if (object.GetType() == qe::CSceneObject::TypeGroup)
        for (const qe::CSceneObject* child : static_cast<const qe::CGroupObject&>(object).GetChildren())
            if (child)
                CollectGuids(*child, path, out);
}

void CollectGuids(const qe::CScene& scene, std::map<uint64_t, std::string>& out)
{
    for (const qe::CSceneObject* object : scene.GetObjects())
        if (object)
            CollectGuids(*object, scene.GetName().GetText(), out);
}

// The guid of the object whose saved state holds the byte at offset of the level block:
// it comes right before the object's state word; 0 when no object's does.
uint64_t ObjectAt(const std::map<uint64_t, std::string>& objects, const uint8_t* block, uint32_t offset)
{
    for (uint32_t back = 8; back <= 11 && back <= offset; ++back) {
        uint64_t guid;
        std::memcpy(&guid, block + offset - back, sizeof guid);
        if (guid != 0 && objects.count(guid))
            return guid;
    }
    return 0;
}

// The save the game writes of itself: the header of the save it was read from, its
// blocks and their checksum, zeros up to the size.
std::vector<uint8_t> SaveAgain(CGameWindow& game, const uint8_t* read, uint32_t size)
{
    qe::CBinaryWriter blocks;
    blocks.Allocate(size);
    game.WriteStateBlocks(blocks);
    std::vector<uint8_t> save(size);
    if (blocks.HasFailed() || kSaveHeaderSize + blocks.GetLength() + kSaveChecksumSize > size)
        return save;
    std::memcpy(save.data(), read, kSaveHeaderSize);
    std::memcpy(save.data() + kSaveHeaderSize, blocks.GetData(), blocks.GetLength());
    const uint32_t length = kSaveHeaderSize + blocks.GetLength();
    const uint32_t crc = kt::core::Crc32(save.data(), length);
    std::memcpy(save.data() + length, &crc, sizeof crc);
    return save;
}

// The first byte where the blocks of two saves differ, told with the block and the object
// whose state holds it; empty when they are alike.
std::string FirstBlockDifference(const CGameWindow& game, const uint8_t* first, const uint8_t* second, uint32_t size)
{
    uint32_t levelSize;
    std::memcpy(&levelSize, first + kSaveLevelSizeOffset, sizeof levelSize);
    const size_t firstEnd = FindSaveChecksum(first, size, kSaveHeaderSize + levelSize);
    const size_t secondEnd = FindSaveChecksum(second, size, kSaveHeaderSize + levelSize);
    for (size_t at = kSaveHeaderSize; at < firstEnd || at < secondEnd; ++at) {
        if (at < firstEnd && at < secondEnd && first[at] == second[at])
            continue;
        const uint32_t offset = static_cast<uint32_t>(at - kSaveHeaderSize);
        if (offset >= levelSize)
            return "the HUD and mini-game blocks differ at byte " + std::to_string(offset - levelSize) + " (" +
                   std::to_string(firstEnd - kSaveHeaderSize - levelSize) + " and " +
                   std::to_string(secondEnd - kSaveHeaderSize - levelSize) + " bytes)";
        std::map<uint64_t, std::string> objects;
        const qe::CLevel& level = *game.GetLevel();
        for (uint32_t i = 0; i < level.GetSceneCount(); ++i)
            CollectGuids(*level.GetScene(i), objects);
        const uint64_t guid = ObjectAt(objects, first + kSaveHeaderSize, offset);
        return "the level block differs at byte " + std::to_string(offset) +
               (guid ? " (object " + objects[guid] + ")" : std::string());
    }
    return {};
}

// Saved again, the fresh game writes what it read. A load may settle what it read (a
// mini-game that restarts sets its pictures anew, the held item is let go): then that
// second save, loaded and saved once more, must stay as it is.
std::string CheckSavedAgain(CGameWindow& fresh, const uint8_t* bytes, uint32_t size)
{
    const std::vector<uint8_t> second = SaveAgain(fresh, bytes, size);
    if (FirstBlockDifference(fresh, bytes, second.data(), size).empty())
        return {};
    boost::intrusive_ptr<CGameWindow> again(new CGameWindow(CGameWindow::SBeside{}));
    if (again->LoadForCheck(second.data(), size, "the second save of the save check") != CGameWindow::SaveLoaded)
        return "saved again, the save does not load (the log says why)";
    const std::vector<uint8_t> third = SaveAgain(*again, second.data(), size);
    const std::string difference = FirstBlockDifference(*again, second.data(), third.data(), size);
    return difference.empty() ? std::string() : "saved again and loaded, the game saves otherwise: " + difference;
}

// What the fresh game, read from bytes, does wrong; empty when nothing. open names the
// mini-games open when the save was taken. An object that differs as a known fault says
// is left for known (the first such) and the rest are still compared.
std::string CheckFreshGame(CGameWindow& fresh, const uint8_t* bytes, uint32_t size,
                           const std::map<uint64_t, std::vector<SObjectPicture>>& expected, const std::string& open,
                           std::string& known)
{
    if (fresh.LoadForCheck(bytes, size, "the snapshot of the save check") != CGameWindow::SaveLoaded)
        return open + "the save does not load (the log says why)";
    for (const auto& [guid, pictures] : expected) {
        CMinigame* minigame = FindByBlock(fresh.GetMinigameHost(), guid);
        if (!minigame || !minigame->GetScene())
            return open + "the open mini-game is not there after the save";
        // Seen as the player sees it: its close-up opened again.
        qe::CSceneView view;
        view.SetScene(minigame->GetScene());
        minigame->Activate(&view);
        minigame->OnActivated();
        const std::vector<std::string> differences =
            PictureDifferences(pictures, TakeObjectPictures(*minigame->GetScene(), nullptr));
        minigame->Deactivate();
        view.SetScene(nullptr);
        for (const std::string& difference : differences) {
            const std::string fault = std::string(minigame->GetMinigameName()) + ": " + difference;
            if (!IsKnownSaveCheckFault(fault))
                return fault;
            if (known.empty())
                known = fault;
        }
    }
    if (!fresh.GetCursorItem().IsEmpty())
        return open + "the pointer holds an item after the save";
    const std::string difference = CheckSavedAgain(fresh, bytes, size);
    return difference.empty() ? difference : open + difference;
}

// The run fails with the first fault; the check goes on, so that the log holds each fault
// the replay meets (each told once, and not too many).
void Fail(const std::string& what, const char* input, const kt::core::CPoint& point)
{
    SSaveCheck& check = Check();
    const bool known = IsKnownSaveCheckFault(what);
    if (!known)
        check.Failed = true;
    if (check.Told.size() >= kFaultsTold || check.Told.count(what))
        return;
    check.Told.insert(what);
    char where[160];
    std::snprintf(where, sizeof where, "replay time %d ms (game time %d ms), after the %s at (%d, %d)",
                  static_cast<int>(kt::gui::CInputPlayer::Instance().GetDeliveredTime()),
                  static_cast<int>(kt::core::CTimeSystem::Instance().GetRootTime()), input, point.X, point.Y);
    const std::string line =
        "save check of " + check.Replay + (known ? " met a known fault at " : " failed at ") + where + ": " + what;
    kt::core::CLog::Instance().Print("game", kt::core::LogError, "%s", line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

void EnableSaveCheck(const std::string& replayName)
{
    Check().Enabled = true;
    Check().Replay = replayName;
}

void ExpectSaveCheckFaults(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        kt::core::CLog::Instance().Print("game", kt::core::LogError, "save check: no list of known faults at %s",
                                         path.c_str());
        Check().Failed = true;
        return;
    }
    std::string line;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#')
            Check().Known.push_back(line);
}

void StopSaveCheck()
{
    Check() = SSaveCheck();
}

bool IsKnownSaveCheckFault(const std::string& fault)
{
    const std::vector<std::string>& known = Check().Known;
    return std::any_of(known.begin(), known.end(),
                       [&fault](const std::string& line) { return fault.find(line) != std::string::npos; });
}

bool IsSaveCheckEnabled()
{
    return Check().Enabled;
}

bool HasSaveCheckFailed()
{
    return Check().Failed;
}

void NoteMinigameStarts(CGameWindow& game)
{
    SSaveCheck& check = Check();
    if (!check.Enabled)
        return;
    for (CMinigame* minigame : OpenMinigames(game))
        if (minigame->GetScene() && !check.Starts.count(minigame->GetBlockGuid()))
            check.Starts[minigame->GetBlockGuid()] = TakeObjectPictures(*minigame->GetScene(), nullptr);
}

void CheckSave(CGameWindow& game, const char* input, const kt::core::CPoint& point)
{
    SSaveCheck& check = Check();
    if (!check.Enabled || !game.GetLevel())
        return;
    // As a quit saves: a snapshot now, or the last one while the scripts are busy.
    const uint32_t size = game.GetSaveSize();
    qe::CBinaryWriter snapshot;
    snapshot.Allocate(size);
    const bool now = game.WriteSnapshot(snapshot);
    const uint8_t* bytes = now ? snapshot.GetData() : game.IsSnapshotTaken() ? game.GetSaveData() : nullptr;
    if (!bytes)
        return;
    // A mini-game that keeps its state is seen as it is now, when the snapshot is of now.
    const qe::CSceneObject* held = game.GetCursorItem().GetObject();
    std::map<uint64_t, std::vector<SObjectPicture>> expected;
    std::string open;
    for (CMinigame* minigame : OpenMinigames(game)) {
        open += std::string("with ") + minigame->GetMinigameName() + " open: ";
        const uint64_t guid = minigame->GetBlockGuid();
        if (KeepsState(*minigame)) {
            if (now && minigame->GetScene())
                expected[guid] = TakeObjectPictures(*minigame->GetScene(), held);
        } else if (check.Starts.count(guid)) {
            expected[guid] = check.Starts[guid];
        }
    }
    std::string failure;
    std::string known;
    {
        // The fresh game draws nothing from the game's random sequence and plays nothing.
        CMinigameRandomKept random;
        kt::sound::ISoundPort& sounds = kt::sound::Sounds();
        kt::sound::CNullSoundPort quiet;
        kt::sound::SetSoundPort(&quiet);
        boost::intrusive_ptr<CGameWindow> fresh(new CGameWindow(CGameWindow::SBeside{}));
        failure = CheckFreshGame(*fresh, bytes, size, expected, open, known);
        fresh.reset();
        kt::sound::SetSoundPort(&sounds);
        game.GetMinigameHost().ReceiveNewMinigames();
    }
    if (!failure.empty())
        Fail(failure, input, point);
    else if (!known.empty())
        Fail(known, input, point);
}

} // namespace game
