#include "game/session/SaveCheck.h"

#include "app/Application.h"
#include "core/diag/Log.h"
#include "core/time/TimeSystem.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/session/GameWindow.h"
#include "game/session/ObjectPictures.h"
#include "game/session/SaveLayout.h"
#include "gui/input/InputPlayer.h"
#include "qe/objects/GroupObject.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Scene.h"
#include "sound/NullSoundPort.h"
#include "sound/SoundPort.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace game {

namespace {

// The held item's part of the HUD block: two name records.
constexpr uint32_t kHeldItemSize = 2 * 96;

struct SSaveCheck {
    bool Enabled = false;
    bool Failed = false;
    std::string Replay;
    // The start pictures of each mini-game's scene, by the guid of its block.
    std::map<uint64_t, std::vector<SObjectPicture>> Starts;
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

// A mini-game keeps its state when it writes some into the save.
bool KeepsState(CMinigame& minigame)
{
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

// The second save of the fresh game against the first: a mini-game that restarts sets its
// scene's objects anew in Init, so what the first save held of them counts for nothing,
// and so does what it held of the item on the pointer.
std::string FirstSaveDifference(CGameWindow& fresh, const uint8_t* bytes, uint32_t size)
{
    std::map<uint64_t, std::string> objects;
    std::map<uint64_t, std::string> restarted;
    const qe::CLevel& level = *fresh.GetLevel();
    for (uint32_t i = 0; i < level.GetSceneCount(); ++i)
        CollectGuids(*level.GetScene(i), objects);
    CMinigameHost& host = fresh.GetMinigameHost();
    for (size_t i = 0; i < host.GetCreatedCount(); ++i)
        if (host.GetCreated(i)->GetScene() && !KeepsState(*host.GetCreated(i)))
            CollectGuids(*host.GetCreated(i)->GetScene(), restarted);
    uint32_t levelSize;
    std::memcpy(&levelSize, bytes + kSaveLevelSizeOffset, sizeof levelSize);
    const uint32_t end = static_cast<uint32_t>(FindSaveChecksum(bytes, size, kSaveHeaderSize + levelSize));
    // The held item is let go as the save is read: the HUD's last two names (the held
    // object and its picture) are written empty again, and the object hidden on the
    // pointer is shown again in its scene.
    qe::CBinaryWriter hud;
    hud.Allocate(size);
    fresh.GetHud().SaveState(hud);
    const uint32_t heldStart = levelSize + hud.GetLength() - kHeldItemSize;
    const uint8_t* read = bytes + kSaveHeaderSize;
    if (heldStart + kHeldItemSize <= end - kSaveHeaderSize) {
        qe::CBinaryReader names(read + heldStart, kHeldItemSize);
        kt::core::CNameString88 name;
        const qe::CSceneObject* held = names.ReadName(name) ? level.FindObjectByPath(name.GetText()) : nullptr;
        if (held)
            restarted[held->GetGuid()] = "held";
    }
    qe::CBinaryWriter writer;
    writer.Allocate(size);
    fresh.WriteStateBlocks(writer);
    const uint32_t readLength = end - kSaveHeaderSize;
    const uint32_t written = writer.GetLength();
    for (uint32_t at = 0; at < readLength || at < written; ++at) {
        if (at < readLength && at < written && read[at] == writer.GetData()[at])
            continue;
        if (at >= heldStart && at < heldStart + kHeldItemSize)
            continue;
        if (at >= levelSize)
            return "saved again, its HUD and mini-game blocks differ at byte " + std::to_string(at - levelSize) +
                   " of " + std::to_string(readLength - levelSize);
        const uint64_t guid = at < written ? ObjectAt(objects, read, at) : 0;
        if (guid && restarted.count(guid))
            continue;
        return "saved again, its level block differs at byte " + std::to_string(at) +
               (guid ? " (object " + objects[guid] + ")" : std::string());
    }
    return {};
}

// What the fresh game, read from bytes, does wrong; empty when nothing.
std::string CheckFreshGame(CGameWindow& fresh, const uint8_t* bytes, uint32_t size,
                           const std::map<uint64_t, std::vector<SObjectPicture>>& expected)
{
    if (fresh.LoadForCheck(bytes, size, "the snapshot of the save check") != CGameWindow::SaveLoaded)
        return "the save does not load (the log says why)";
    for (const auto& [guid, pictures] : expected) {
        CMinigame* minigame = FindByBlock(fresh.GetMinigameHost(), guid);
        if (!minigame || !minigame->GetScene())
            return "the open mini-game is not there after the save";
        const std::string difference =
            FirstPictureDifference(pictures, TakeObjectPictures(*minigame->GetScene(), nullptr));
        if (!difference.empty())
            return std::string(minigame->GetMinigameName()) + ": " + difference;
    }
    if (!fresh.GetCursorItem().IsEmpty())
        return "the pointer holds an item after the save";
    // Saved again, the fresh game writes what it read.
    return FirstSaveDifference(fresh, bytes, size);
}

void Fail(const std::string& what, const char* input, const kt::core::CPoint& point)
{
    SSaveCheck& check = Check();
    check.Failed = true;
    char where[160];
    std::snprintf(where, sizeof where, "replay time %d ms (game time %d ms), after the %s at (%d, %d)",
                  static_cast<int>(kt::gui::CInputPlayer::Instance().GetDeliveredTime()),
                  static_cast<int>(kt::core::CTimeSystem::Instance().GetRootTime()), input, point.X, point.Y);
    const std::string line = "save check of " + check.Replay + " failed at " + where + ": " + what;
    kt::core::CLog::Instance().Print("game", kt::core::LogError, "%s", line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
    if (kt::core::CApplication* application = kt::core::GetApplication())
        application->Quit();
}

} // namespace

void EnableSaveCheck(const std::string& replayName)
{
    Check().Enabled = true;
    Check().Replay = replayName;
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
    if (!check.Enabled || check.Failed)
        return;
    for (CMinigame* minigame : OpenMinigames(game))
        if (minigame->GetScene() && !check.Starts.count(minigame->GetBlockGuid()))
            check.Starts[minigame->GetBlockGuid()] = TakeObjectPictures(*minigame->GetScene(), nullptr);
}

void CheckSave(CGameWindow& game, const char* input, const kt::core::CPoint& point)
{
    SSaveCheck& check = Check();
    if (!check.Enabled || check.Failed || !game.GetLevel())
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
    for (CMinigame* minigame : OpenMinigames(game)) {
        const uint64_t guid = minigame->GetBlockGuid();
        if (KeepsState(*minigame)) {
            if (now && minigame->GetScene())
                expected[guid] = TakeObjectPictures(*minigame->GetScene(), held);
        } else if (check.Starts.count(guid)) {
            expected[guid] = check.Starts[guid];
        }
    }
    std::string failure;
    {
        // The fresh game draws nothing from the game's random sequence and plays nothing.
        CMinigameRandomKept random;
        kt::sound::ISoundPort& sounds = kt::sound::Sounds();
        kt::sound::CNullSoundPort quiet;
        kt::sound::SetSoundPort(&quiet);
        boost::intrusive_ptr<CGameWindow> fresh(new CGameWindow(CGameWindow::SBeside{}));
        failure = CheckFreshGame(*fresh, bytes, size, expected);
        fresh.reset();
        kt::sound::SetSoundPort(&sounds);
        game.GetMinigameHost().ReceiveNewMinigames();
    }
    if (!failure.empty())
        Fail(failure, input, point);
}

} // namespace game
