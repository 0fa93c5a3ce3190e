#include "game/session/SaveCheck.h"

#include "core/diag/Log.h"
#include "core/time/TimeSystem.h"
#include "game/minigames/Minigame.h"
#include "game/minigames/MinigameToolkit.h"
#include "game/play/MinisceneView.h"
#include "game/session/GameWindow.h"
#include "game/session/MinigameReturn.h"
#include "game/session/ObjectPictures.h"
#include "game/session/SaveComparison.h"
#include "gui/input/InputPlayer.h"
#include "qe/objects/SceneObject.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"
#include "sound/NullSoundPort.h"
#include "sound/SoundPort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace game {

namespace {

constexpr size_t kFaultsTold = 8;
const char* const kShownAfter = " | if ";
const char* const kShownAfterEnd = " is shown after the save";

// A line of the list: the text a fault holds, and an object that must be shown in the
// loaded game for the line to hold ("TEXT | if PATH is shown after the save").
struct SKnownLine {
    std::string Text;
    std::string ShownAfter;
};

struct SCheckMade {
    bool Made = false;
    std::vector<uint8_t> Bytes;
    std::map<uint64_t, std::vector<SObjectPicture>> Expected;
    std::string Open;
    std::string Covered;
    std::minstd_rand Random;
    std::string Failure;
    std::string Known;
};

bool SamePicture(const SObjectPicture& a, const SObjectPicture& b)
{
    return a.Path == b.Path && a.Shown == b.Shown && a.Opacity == b.Opacity && a.Image == b.Image &&
           a.Playing == b.Playing && a.X == b.X && a.Y == b.Y && a.Angle == b.Angle && a.Held == b.Held &&
           a.Group == b.Group && a.Area == b.Area;
}

bool SameCheck(const SCheckMade& made, const uint8_t* bytes, uint32_t size,
               const std::map<uint64_t, std::vector<SObjectPicture>>& expected, const std::string& open,
               const std::string& covered, const std::minstd_rand& random)
{
    const auto samePictures = [](const auto& a, const auto& b) {
        return a.first == b.first && std::equal(a.second.begin(), a.second.end(), b.second.begin(), b.second.end(),
                                                SamePicture);
    };
    return made.Made && made.Bytes.size() == size && std::equal(made.Bytes.begin(), made.Bytes.end(), bytes) &&
           made.Open == open && made.Covered == covered && made.Random == random &&
           std::equal(made.Expected.begin(), made.Expected.end(), expected.begin(), expected.end(), samePictures);
}

struct SSaveCheck {
    bool Enabled = false;
    bool Failed = false;
    std::string Replay;
    // The start pictures of each mini-game's scene, by the guid of its block.
    std::map<uint64_t, std::vector<SObjectPicture>> Starts;
    // The faults told, the known apart: known ones met again and again (at a new place
    // each time) never leave a real one untold.
    std::set<std::string> Told;
    std::set<std::string> ToldKnown;
    // Faults not yet mended and the changes a load makes on purpose: a fault one of these
    // holds is told as known and fails nothing.
    std::vector<SKnownLine> Known;
    std::function<void(CGameWindow&)> LoadFault;
    // The last check made, by all it was made of, and what it found: the same bytes and
    // pictures with the random sequence at the same place load the same fresh game, so
    // the check repeated (a press that changed nothing the save holds) finds the same.
    SCheckMade Last;
};

SSaveCheck& Check()
{
    static SSaveCheck check;
    return check;
}

// The line's text is in the fault, its pieces between "*" in their order with anything
// between them.
bool MatchesKnownLine(const std::string& fault, const std::string& line)
{
    size_t at = 0;
    size_t piece = 0;
    while (piece <= line.size()) {
        const size_t end = std::min(line.find('*', piece), line.size());
        const size_t found = fault.find(line.substr(piece, end - piece), at);
        if (found == std::string::npos)
            return false;
        at = found + (end - piece);
        piece = end + 1;
    }
    return true;
}

// shownAfter tells whether the object of a path is shown in the loaded game; null where
// there is none, and a line that asks for one does not hold.
bool IsKnown(const std::string& fault, const std::function<bool(const std::string&)>& shownAfter)
{
    const std::vector<SKnownLine>& known = Check().Known;
    return std::any_of(known.begin(), known.end(), [&](const SKnownLine& line) {
        return MatchesKnownLine(fault, line.Text) &&
               (line.ShownAfter.empty() || (shownAfter && shownAfter(line.ShownAfter)));
    });
}

bool IsKnownIn(CGameWindow& fresh, const std::string& fault)
{
    return IsKnown(fault, [&fresh](const std::string& path) {
        const qe::CSceneObject* object = fresh.GetLevel()->FindObjectByPath(path.c_str());
        return object && object->IsVisible();
    });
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

// A mini-game keeps its state unless it is made to start again as it loads: one that
// stopped writing what it keeps is still held to what it was.
bool KeepsState(const CMinigame& minigame)
{
    return GetMinigameReturn(minigame.GetMinigameName()) != EMinigameReturn::StartsAgain;
}

CMinigame* FindByBlock(CMinigameHost& host, uint64_t guid)
{
    for (size_t i = 0; i < host.GetCreatedCount(); ++i)
        if (host.GetCreated(i)->GetBlockGuid() == guid)
            return host.GetCreated(i);
    return nullptr;
}

// What the fresh game, read from bytes, does wrong; empty when nothing. open names the
// mini-games open when the save was taken, covered what lay over their pictures then. An
// object that differs as a known fault says is left for known (the first such) and the
// rest are still compared.
std::string CheckFreshGame(CGameWindow& fresh, const uint8_t* bytes, uint32_t size,
                           const std::map<uint64_t, std::vector<SObjectPicture>>& expected, const std::string& open,
                           const std::string& covered, std::string& known)
{
    if (fresh.LoadForCheck(bytes, size, "the snapshot of the save check") != CGameWindow::SaveLoaded)
        return open + "the save does not load (the log says why)";
    if (Check().LoadFault)
        Check().LoadFault(fresh);
    for (const auto& [guid, pictures] : expected) {
        CMinigame* minigame = FindByBlock(fresh.GetMinigameHost(), guid);
        if (!minigame || !minigame->GetScene())
            return open + "the open mini-game is not there after the save";
        // Seen as the player sees it: its close-up opened again, in its frame.
        CMinisceneView closeup;
        qe::CSceneView whole;
        qe::CSceneView& view = minigame->GetScene()->HasFlags(qe::SceneFlagCloseup) ? closeup : whole;
        view.SetScene(minigame->GetScene());
        minigame->Activate(&view);
        minigame->OnActivated();
        const std::vector<std::string> differences =
            PictureDifferences(pictures, TakeObjectPictures(*minigame->GetScene(), nullptr));
        minigame->Deactivate();
        view.SetScene(nullptr);
        for (const std::string& difference : differences) {
            const std::string fault = covered + minigame->GetMinigameName() + ": " + difference;
            if (!IsKnownIn(fresh, fault))
                return fault;
            if (known.empty())
                known = fault;
        }
    }
    if (!fresh.GetCursorItem().IsEmpty())
        return open + "the pointer holds an item after the save";
    // Saved again, the game writes what it read, but for the changes the list names and
    // the pictures of the mini-games that start again (held to their start pictures above
    // while open).
    std::vector<const qe::CScene*> restarted;
    CMinigameHost& host = fresh.GetMinigameHost();
    for (size_t i = 0; i < host.GetCreatedCount(); ++i)
        if (!KeepsState(*host.GetCreated(i)))
            restarted.push_back(host.GetCreated(i)->GetScene());
    for (const std::string& difference : CompareSavedAgain(fresh, bytes, size, restarted)) {
        const std::string fault = open + difference;
        if (!IsKnownIn(fresh, fault))
            return fault;
        if (known.empty())
            known = fault;
    }
    return {};
}

// The run fails with the first fault; the check goes on, so that the log holds each fault
// the replay meets (each told once, and not too many).
void Fail(const std::string& what, bool known, const char* input, const kt::core::CPoint& point)
{
    SSaveCheck& check = Check();
    if (!known)
        check.Failed = true;
    std::set<std::string>& told = known ? check.ToldKnown : check.Told;
    if (told.size() >= kFaultsTold || told.count(what))
        return;
    told.insert(what);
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
        if (!line.empty() && line[0] != '#') {
            const size_t condition = line.find(kShownAfter);
            const size_t end = line.rfind(kShownAfterEnd);
            if (condition != std::string::npos && end != std::string::npos && end > condition)
                Check().Known.push_back({line.substr(0, condition),
                                         line.substr(condition + std::strlen(kShownAfter),
                                                     end - condition - std::strlen(kShownAfter))});
            else
                Check().Known.push_back({line, std::string()});
        }
}

void StopSaveCheck()
{
    Check() = SSaveCheck();
}

bool IsKnownSaveCheckFault(const std::string& fault)
{
    return IsKnown(fault, nullptr);
}

void SetSaveCheckLoadFault(std::function<void(CGameWindow& fresh)> fault)
{
    Check().LoadFault = std::move(fault);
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
    // The notepad is no part of a save: what it kept from the pointer (a hover mark of
    // the mini-game under it) is told with it.
    const std::string covered = game.GetHud().GetMode() == CHud::ModeNotepad ? "with the notepad open: " : "";
    std::string failure;
    std::string known;
    {
        // The fresh game draws nothing from the game's random sequence and plays nothing.
        CMinigameRandomKept random;
        SCheckMade& last = check.Last;
        if (!check.LoadFault && SameCheck(last, bytes, size, expected, open, covered, random.GetKept())) {
            failure = last.Failure;
            known = last.Known;
        } else {
            kt::sound::ISoundPort& sounds = kt::sound::Sounds();
            kt::sound::CNullSoundPort quiet;
            kt::sound::SetSoundPort(&quiet);
            boost::intrusive_ptr<CGameWindow> fresh(new CGameWindow(CGameWindow::SBeside{}));
            failure = CheckFreshGame(*fresh, bytes, size, expected, open, covered, known);
            fresh.reset();
            kt::sound::SetSoundPort(&sounds);
            game.GetMinigameHost().ReceiveNewMinigames();
            last = {true, std::vector<uint8_t>(bytes, bytes + size), expected, open, covered, random.GetKept(),
                    failure, known};
        }
    }
    if (!failure.empty())
        Fail(failure, false, input, point);
    else if (!known.empty())
        Fail(known, true, input, point);
}

} // namespace game
