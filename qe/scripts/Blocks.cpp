/*
 * Runs the blocks of a scene's script: they read their records, wait for the blocks they depend
 * on, run command trees and notify their own dependants. NotifyDependants calls OnInput on each
 * dependant, which may start that block at once, so one finished command can set off a chain
 * within a single call. Busy periods opened by BeginBusy must be closed by one EndBusy. The state
 * byte is saved; input sets are filled again on loading, when finished blocks notify with loading
 * set. Blocks keep pointers into their records, which must outlive them.
 */
#include "qe/scripts/Blocks.h"

#include "core/diag/Log.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Minigame.h"
#include "qe/dump/NameField.h"
#include "qe/world/Scene.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/Commands.h"
#include "qe/scripts/SceneScripts.h"

#include <algorithm>
#include <unordered_set>

namespace qe::scripts {
namespace {

// A record's variable parts follow its fixed part directly, so one past the record is where the
// first of them begins.
template <typename T>
const uint8_t* After(const T* record)
{
    return reinterpret_cast<const uint8_t*>(record + 1);
}

const SGuidField* Guids(const uint8_t* at)
{
    return reinterpret_cast<const SGuidField*>(at);
}

const SCommandHeader* Tree(const uint8_t* at)
{
    return reinterpret_cast<const SCommandHeader*>(at);
}

// ByteSize is counted from the start of the header, so it spans the header and whatever follows it
// in the list.
const SCommandListHeader* NextList(const SCommandListHeader* list)
{
    return reinterpret_cast<const SCommandListHeader*>(reinterpret_cast<const uint8_t*>(list) + list->ByteSize);
}

const SCommandHeader* ListTree(const SCommandListHeader* list)
{
    return list->HasTree ? reinterpret_cast<const SCommandHeader*>(list + 1) : nullptr;
}

// The first of count lists whose active object is the item; null when none.
const SCommandListHeader* FindList(const SCommandListHeader* lists, int64_t count, const char* item)
{
    const SCommandListHeader* list = lists;
    for (int64_t i = 0; i < count; ++i, list = NextList(list)) {
        if (SameName(list->ActiveObject, item))
            return list;
    }
    return nullptr;
}

} // namespace

// ---- base ----

CBlockBase::CBlockBase(const SBlockHeader* record, CSceneScripts* scripts, void* ownerContext)
    : m_Record(record), m_Scripts(scripts), m_OwnerContext(ownerContext)
{
}

CBlockBase::~CBlockBase() = default;

CScene* CBlockBase::GetScene() const
{
    return m_Scripts ? m_Scripts->GetScene() : nullptr;
}

// loading is true when a restored state is passed on: dependants then note the input but start
// nothing, since their own state comes from the save.
void CBlockBase::NotifyDependants(bool loading)
{
    // A copy: a dependant's reaction never changes the lists, but the walk must not
    // depend on that.
    const std::vector<CBlockBase*> dependants = m_Dependants;
    for (CBlockBase* dependant : dependants)
        dependant->OnInput(this, loading);
}

void CBlockBase::SaveState(CBinaryWriter& writer) const
{
    writer.WriteByte(m_State);
}

bool CBlockBase::LoadState(CBinaryReader& reader)
{
    m_State = reader.ReadByte();
    return true;
}

void CBlockBase::Update()
{
    if (!m_Command)
        return;
    m_Command->Update();
    CheckCommand();
}

// Starts a tree and reports how that went. Without a tree the block finishes inside this call,
// with bracketed false as no busy was begun; with one, OnCommandFinished later gets true and has
// to end the busy. When the factory returns null, neither happens.
CBlockBase::ERun CBlockBase::RunCommands(const SCommandHeader* tree)
{
    if (!tree) {
        OnCommandFinished(false);
        return RunNoCommands;
    }
    m_Command.reset(CCommandFactory::Instance().Create(tree, GetScene(), m_OwnerContext));
    if (!m_Command)
        return RunNotCreated;
    // Comes before the check, because a command may be finished as soon as it is created, and the
    // finish handler then ends the busy right here.
    BeginBusy();
    CheckCommand();
    return RunStarted;
}

void CBlockBase::CheckCommand()
{
    if (!m_Command || !m_Command->IsFinished())
        return;
    // Released before the handler runs, as the handler may put the next command into m_Command,
    // which a later reset would destroy.
    m_Command.reset();
    OnCommandFinished(true);
}

void CBlockBase::BeginBusy()
{
    if (m_Scripts)
        m_Scripts->BeginBusy();
}

void CBlockBase::EndBusy()
{
    if (m_Scripts)
        m_Scripts->EndBusy();
}

// The done bits are set first, so dependants see the block finished. The busy ends last: a
// dependant that starts commands in reaction begins its own before this one ends, which leaves no
// gap between the two.
void CBlockBase::FinishRun(uint8_t doneBits, bool bracketed)
{
    Set(doneBits);
    NotifyDependants(false);
    if (bracketed)
        EndBusy();
}

bool CBlockBase::DependsOn(const CBlockBase* block) const
{
    for (const CInputSet* set : GetInputSets()) {
        if (set && set->Contains(block))
            return true;
    }
    return false;
}

void CBlockBase::CollectInputs(std::vector<uint64_t>& guids) const
{
    for (const CInputSet* set : GetInputSets()) {
        for (uint32_t i = 0; set && i < set->GetCount(); ++i)
            guids.push_back(set->GetInput(i));
    }
}

// ---- action ----

CActionBlock::CActionBlock(const SActionBlockRecord* record, CSceneScripts* scripts, void* ownerContext)
    : CBlockBase(&record->Header, scripts, ownerContext), m_Record(record)
{
    // The parts follow in a fixed order: conditions, unblock inputs, correct tree, incorrect tree,
    // item lists. With 2 conditions and 1 unblock input the first tree starts 3 guid fields after
    // the record; without the incorrect flag the lists start right behind the correct tree.
    const uint8_t* at = After(record);
    m_Conditions = CInputSet(Guids(at), record->ConditionCount);
    at += sizeof(SGuidField) * record->ConditionCount;
    m_Unblock = CInputSet(Guids(at), record->UnblockCount);
    at += sizeof(SGuidField) * record->UnblockCount;
    if (record->Flags & ActionFlagCorrect) {
        m_Correct = Tree(at);
        at += m_Correct->ByteSize;
    }
    if (record->Flags & ActionFlagIncorrect) {
        m_Incorrect = Tree(at);
        at += m_Incorrect->ByteSize;
    }
    m_Lists = reinterpret_cast<const SCommandListHeader*>(at);
}

bool CActionBlock::IsOpen() const
{
    // m_Started keeps the block closed once its correct commands have begun, and m_Command does so
    // while a run is under way.
    return m_Unblock.AllFired() && !m_Command && !m_Started && !Has(StateBlocked);
}

bool CActionBlock::IsAvailable() const
{
    return m_Conditions.AllFired() && IsOpen() && !IsDone();
}

CSceneObject* CActionBlock::GetObject() const
{
    const CScene* scene = GetScene();
    return scene ? scene->FindObject(m_Record->Object.GetText()) : nullptr;
}

bool CActionBlock::IsOnObject(const CSceneObject* object) const
{
    return object && SameName(object->GetName(), m_Record->Object);
}

void CActionBlock::UpdateIndex()
{
    if (GetSceneScripts())
        GetSceneScripts()->UpdateAction(this, IsAvailable());
}

void CActionBlock::Activate()
{
    UpdateIndex();
}

void CActionBlock::OnInput(CBlockBase* source, bool loading)
{
    m_Unblock.Fire(source);
    m_Conditions.Fire(source);
    if (!loading && IsAvailable())
        UpdateIndex();
}

void CActionBlock::Block()
{
    // Asked before the bit is set, since IsAvailable is false once StateBlocked is on and the
    // index would keep the block.
    if (IsAvailable())
        GetSceneScripts()->UpdateAction(this, false);
    Set(StateBlocked);
}

void CActionBlock::Unblock()
{
    Clear(StateBlocked);
    if (IsAvailable())
        UpdateIndex();
}

void CActionBlock::Reset()
{
    m_Conditions.Clear();
    m_Unblock.Clear();
    // Without this IsOpen would stay false, and a cycle could not offer the block a second time.
    m_Started = false;
    Clear(StateDone);
    UpdateIndex();
}

bool CActionBlock::TryCorrectUse(const CSceneObject* object, const char* item)
{
    if (!IsOnObject(object) || !m_Correct || !IsAvailable() || !SameName(m_Record->ActiveObject, item))
        return false;
    GetSceneScripts()->UpdateAction(this, false);
    Start();
    return true;
}

void CActionBlock::Start()
{
    if (!m_Correct || m_Command)
        return;
    m_Command.reset(CCommandFactory::Instance().Create(m_Correct, GetScene(), GetOwnerContext()));
    if (!m_Command)
        return;
    // Has to be set before CheckCommand: OnCommandFinished uses it to tell the correct run, which
    // makes the block done, from incorrect and item runs, which only end the busy.
    m_Started = true;
    // The debug tooltips start blocks that the index may still list.
    if (GetSceneScripts())
        GetSceneScripts()->UpdateAction(this, false);
    BeginBusy();
    CheckCommand();
}

bool CActionBlock::TryIncorrectUse(const CSceneObject* object, const char* item)
{
    if (!IsOnObject(object) || !IsOpen() || m_Conditions.AllFired() || !m_Incorrect ||
        !SameName(m_Record->ActiveObject, item))
        return false;
    RunCommands(m_Incorrect);
    return true;
}

// Serves items other than the expected one. If the block expects "key" and has a list for
// "hammer", the hammer runs that list, while "rope" finds none and gives false. A list without a
// tree still counts as a use and gives true.
bool CActionBlock::TryItemUse(const CSceneObject* object, const char* item)
{
    if (m_Record->CommandListCount == 0 || !IsOpen() || !IsOnObject(object) || SameName(m_Record->ActiveObject, item))
        return false;
    const SCommandListHeader* list = FindList(m_Lists, m_Record->CommandListCount, item);
    if (!list)
        return false;
    RunCommands(ListTree(list));
    return true;
}

void CActionBlock::OnCommandFinished(bool bracketed)
{
    if (m_Started)
        FinishRun(StateDone, bracketed);
    else if (bracketed)
        EndBusy();
}

bool CActionBlock::LoadState(CBinaryReader& reader)
{
    CBlockBase::LoadState(reader);
    if (IsDone()) {
        // Not part of the state byte, so it is derived from the done bit to keep IsOpen false.
        m_Started = true;
        NotifyDependants(true);
    }
    return true;
}

// ---- environment ----

CEnvironmentBlock::CEnvironmentBlock(const SEnvironmentBlockRecord* record, CSceneScripts* scripts,
                                     void* ownerContext)
    : CBlockBase(&record->Header, scripts, ownerContext), m_Record(record)
{
    const uint8_t* at = After(record);
    m_Unblock = CInputSet(Guids(at), record->UnblockCount);
    at += sizeof(SGuidField) * record->UnblockCount;
    m_BlockSet = CInputSet(Guids(at), record->BlockCount);
    at += sizeof(SGuidField) * record->BlockCount;
    m_Lists = reinterpret_cast<const SCommandListHeader*>(at);
    if (record->UnblockCount > 0)
        Set(StateLocked);
}

bool CEnvironmentBlock::TryUse(const CSceneObject* object, const char* item)
{
    if (!object || !SameName(object->GetName(), m_Record->Object) || m_Command || Has(StateLocked | StateBlocked))
        return false;
    const SCommandListHeader* list = FindList(m_Lists, m_Record->CommandListCount, item);
    if (!list)
        return false;
    RunCommands(ListTree(list));
    return true;
}

void CEnvironmentBlock::OnCommandFinished(bool bracketed)
{
    // No done bit: the block can be used again once the run is over, and it notifies its
    // dependants each time.
    FinishRun(0, bracketed);
}

void CEnvironmentBlock::OnInput(CBlockBase* source, bool loading)
{
    const bool blockComplete = m_BlockSet.Fire(source);
    const bool unblockComplete = m_Unblock.Fire(source);
    if (loading)
        return;
    // Block is handled before unblock, so an input that completes both sets leaves the block
    // unlocked. Each set is cleared once complete and must fill again before it acts the next
    // time.
    if (blockComplete) {
        Set(StateLocked);
        m_BlockSet.Clear();
    }
    if (unblockComplete) {
        Clear(StateLocked);
        m_Unblock.Clear();
    }
}

void CEnvironmentBlock::Reset()
{
    m_Unblock.Clear();
    m_BlockSet.Clear();
    Clear(StateLocked);
    if (!m_Unblock.AllFired())
        Set(StateLocked);
}

// ---- auto action ----

CAutoActionBlock::CAutoActionBlock(const SAutoActionBlockRecord* record, CSceneScripts* scripts, void* ownerContext)
    : CBlockBase(&record->Header, scripts, ownerContext), m_Record(record)
{
    const uint8_t* at = After(record);
    if (record->Flags & CommandsPresent) {
        m_Commands = Tree(at);
        at += m_Commands->ByteSize;
    }
    m_Unblock = CInputSet(Guids(at), record->UnblockCount);
}

// The gate for automatic starts. Inputs, unblocking and resetting come through here, as any of
// them may be the last thing the block was waiting for; Start itself checks only for a running
// command.
void CAutoActionBlock::TryStart()
{
    if (IsDone() || Has(StateBlocked) || m_Command)
        return;
    if (m_Unblock.AllFired())
        Start();
}

void CAutoActionBlock::Start()
{
    if (m_Command)
        return;
    // Without commands it is done at once.
    RunCommands(m_Commands);
}

void CAutoActionBlock::OnCommandFinished(bool bracketed)
{
    FinishRun(StateDone, bracketed);
}

void CAutoActionBlock::OnInput(CBlockBase* source, bool loading)
{
    m_Unblock.Fire(source);
    if (!loading)
        TryStart();
}

void CAutoActionBlock::Unblock()
{
    Clear(StateBlocked);
    TryStart();
}

void CAutoActionBlock::Reset()
{
    m_Unblock.Clear();
    Clear(StateDone);
    // Starts again inside the reset if nothing is left to wait for; in a cycle this can reach
    // CCycleBlock::OnInput while the cycle is still resetting.
    TryStart();
}

bool CAutoActionBlock::LoadState(CBinaryReader& reader)
{
    CBlockBase::LoadState(reader);
    // Passes the done state on, so that dependants get back their inputs, which are not in the
    // state byte.
    if (IsDone())
        NotifyDependants(true);
    return true;
}

// ---- scene (door) ----

CSceneBlock::CSceneBlock(const SSceneBlockRecord* record, CSceneScripts* scripts, void* ownerContext)
    : CBlockBase(&record->Header, scripts, ownerContext), m_Record(record), m_OpenScene()
{
    const uint8_t* at = After(record);
    m_Unblock = CInputSet(Guids(at), record->UnblockCount);
    at += sizeof(SGuidField) * record->UnblockCount;
    m_BlockSet = CInputSet(Guids(at), record->BlockCount);
    at += sizeof(SGuidField) * record->BlockCount;
    if (record->Flags & SceneFlagPreOpen)
        m_PreOpen = Tree(at);
    // Found by its offset from the start of the record, unlike the pre-open tree, which follows
    // the inputs.
    if (record->Flags & SceneFlagPostOpen)
        m_PostOpen = Tree(reinterpret_cast<const uint8_t*>(record) + record->PostOpenOffset);
    // Builds the open_scene command as a record of the form the factory reads, so opening the
    // scene runs like any other command. Its one argument takes the scene name from the door's
    // record.
    m_OpenScene.Header.ByteSize = sizeof(SNamedCommandRecord);
    m_OpenScene.Header.Kind = CommandKindNamed;
    MakeNameField(m_OpenScene.Name, "open_scene", true, "command");
    m_OpenScene.ArgumentCount = 1;
    MakeNameField(m_OpenScene.FirstArgument.Name, "scene", true, "argument");
    m_OpenScene.FirstArgument.Value = record->Scene;
    m_State = PhaseIdle;
}

CSceneObject* CSceneBlock::GetObject() const
{
    const CScene* scene = GetScene();
    return scene ? scene->FindObject(m_Record->Object.GetText()) : nullptr;
}

void CSceneBlock::Activate()
{
    // Locks the door here and not in the constructor, which leaves only the idle phase in the
    // state byte.
    if (!m_Unblock.AllFired())
        Set(StateLocked);
    GetSceneScripts()->UpdateScene(this, IsOpen());
}

bool CSceneBlock::TryClick(const CSceneObject* object)
{
    if (!IsOpen() || m_Command || !object || !SameName(object->GetName(), m_Record->Object))
        return false;
    GetSceneScripts()->UpdateScene(this, false);
    Start();
    return true;
}

void CSceneBlock::Start()
{
    if (m_Command)
        return;
    if (!m_PreOpen) {
        OpenScene();
        return;
    }
    m_Command.reset(CCommandFactory::Instance().Create(m_PreOpen, GetScene(), GetOwnerContext()));
    if (!m_Command) {
        // As if never clicked.
        if (IsOpen())
            GetSceneScripts()->UpdateScene(this, true);
        return;
    }
    // The phase has to be set before CheckCommand, since a command that is already finished leads
    // to OnCommandFinished at once, and that method acts on the phase.
    SetPhase(PhasePreOpen);
    BeginBusy();
    CheckCommand();
}

void CSceneBlock::OpenScene()
{
    // Not bracketed: the game's scene change holds the player itself.
    m_Command.reset(CCommandFactory::Instance().Create(&m_OpenScene.Header, GetScene(), GetOwnerContext()));
    if (!m_Command) {
        SetPhase(PhaseIdle);
        if (IsOpen())
            GetSceneScripts()->UpdateScene(this, true);
        return;
    }
    SetPhase(PhaseOpening);
    CheckCommand();
}

void CSceneBlock::Complete(bool bracketed)
{
    SetPhase(PhaseIdle);
    FinishRun(0, bracketed);
    // A dependant's reaction may have locked or blocked the door or started it again, so its state
    // is asked anew before it is listed.
    if (IsOpen() && !m_Command)
        GetSceneScripts()->UpdateScene(this, true);
}

void CSceneBlock::OnCommandFinished(bool bracketed)
{
    (void)bracketed;
    // The phase alone tells whether a busy has to be ended: pre-open and post-open runs have one,
    // opening has none. That is why bracketed is not used.
    switch (GetPhase()) {
    case PhasePreOpen:
        EndBusy();
        OpenScene();
        break;
    case PhaseOpening:
        if (!m_PostOpen) {
            // A door without post-open commands is complete once the scene is open
            // (there was no busy to end).
            Complete(false);
            break;
        }
        m_Command.reset(CCommandFactory::Instance().Create(m_PostOpen, GetScene(), GetOwnerContext()));
        if (!m_Command) {
            Complete(false);
            break;
        }
        SetPhase(PhasePostOpen);
        BeginBusy();
        CheckCommand();
        break;
    case PhasePostOpen:
        Complete(true);
        break;
    default:
        break;
    }
}

void CSceneBlock::OnInput(CBlockBase* source, bool loading)
{
    const bool blockComplete = m_BlockSet.Fire(source);
    const bool unblockComplete = m_Unblock.Fire(source);
    if (loading)
        return;
    if (blockComplete) {
        if (IsOpen())
            GetSceneScripts()->UpdateScene(this, false);
        Set(StateLocked);
        m_BlockSet.Clear();
    }
    if (unblockComplete) {
        Clear(StateLocked);
        m_Unblock.Clear();
        if (IsOpen())
            GetSceneScripts()->UpdateScene(this, true);
    }
}

void CSceneBlock::Reset()
{
    m_Unblock.Clear();
    m_BlockSet.Clear();
    Clear(StateLocked);
    if (!m_Unblock.AllFired())
        Set(StateLocked);
    GetSceneScripts()->UpdateScene(this, IsOpen());
}

void CSceneBlock::Block()
{
    if (IsOpen())
        GetSceneScripts()->UpdateScene(this, false);
    Set(StateBlocked);
}

void CSceneBlock::Unblock()
{
    Clear(StateBlocked);
    if (IsOpen())
        GetSceneScripts()->UpdateScene(this, true);
}

// ---- mini-game ----

CMinigameBlock::CMinigameBlock(const SMinigameBlockRecord* record, CSceneScripts* scripts, void* ownerContext)
    : CBlockBase(&record->Header, scripts, ownerContext), m_Record(record)
{
    const uint8_t* at = After(record) + sizeof(SNamePair) * record->ArgumentCount;
    m_Conditions = CInputSet(Guids(at), record->ConditionCount);
    at += sizeof(SGuidField) * record->ConditionCount;
    m_Unblock = CInputSet(Guids(at), record->UnblockCount);
}

CMinigameBlock::~CMinigameBlock()
{
    // The receiver of new mini-games (the game's host) owns them; without one the block
    // does. A mini-game that outlives its block must not reach back into it.
    if (m_OwnsMinigame)
        delete m_Minigame;
    else if (m_Minigame)
        m_Minigame->SetBlock(nullptr);
    if (m_Released)
        m_Released->SetBlock(nullptr);
}

// Drops whichever pointer still names the deleted mini-game, so that the destructor neither
// deletes it again nor calls into it.
void CMinigameBlock::OnMinigameDeleted(CMinigameBase* minigame)
{
    if (m_Minigame == minigame) {
        m_Minigame = nullptr;
        m_OwnsMinigame = false;
    }
    if (m_Released == minigame)
        m_Released = nullptr;
}

bool CMinigameBlock::CanOpen() const
{
    return !Has(StateBlocked) && !IsDone() && m_Unblock.AllFired();
}

void CMinigameBlock::Open()
{
    GetSceneScripts()->UpdateMinigame(this, true);
    // One mini-game per block: an unblock while it is open keeps the open one.
    if (m_Minigame)
        return;
    CMinigameFactory& factory = CMinigameFactory::Instance();
    const bool received = factory.HasCreatedCallback();
    m_Minigame = factory.Create(this, m_Record->Minigame.GetText());
    m_OwnsMinigame = m_Minigame && !received;
    if (m_Minigame)
        m_Minigame->Init();
    else if (factory.IsRegistered(m_Record->Minigame.GetText()))
        // Made none, or the one made refused its scene: nothing is open, nothing to hint at.
        GetSceneScripts()->UpdateMinigame(this, false);
}

void CMinigameBlock::Forget()
{
    if (!m_Minigame)
        return;
    // m_Released keeps a host-owned mini-game reachable until the host deletes it, so the
    // destructor can still detach it from the block.
    if (m_OwnsMinigame)
        delete m_Minigame; // else the host deletes it, seeing the block done
    else
        m_Released = m_Minigame;
    m_Minigame = nullptr;
    m_OwnsMinigame = false;
}

void CMinigameBlock::Activate()
{
    if (IsDone())
        return;
    if (CanOpen())
        Open();
    else
        GetSceneScripts()->UpdateMinigame(this, false);
}

void CMinigameBlock::OnInput(CBlockBase* source, bool loading)
{
    // The state before firing is compared too, so only the input that completes the set opens the
    // mini-game, not one that arrives at a set already complete.
    const bool wasComplete = m_Unblock.AllFired();
    const bool completed = m_Unblock.Fire(source) && !wasComplete;
    m_Conditions.Fire(source);
    if (!loading && completed && CanOpen())
        Open();
}

void CMinigameBlock::Block()
{
    // CanOpen turns false with StateBlocked, so it is asked first, as in CActionBlock::Block. The
    // mini-game itself is left in place.
    if (CanOpen())
        GetSceneScripts()->UpdateMinigame(this, false);
    Set(StateBlocked);
}

void CMinigameBlock::Unblock()
{
    Clear(StateBlocked);
    if (CanOpen())
        Open();
}

void CMinigameBlock::OnSolved()
{
    // Solving twice must not begin two busies, because Update ends only one.
    if (IsSolved() || IsDone())
        return;
    Set(StateSolved);
    BeginBusy();
}

void CMinigameBlock::Start()
{
    if (m_Minigame)
        m_Minigame->Skip();
    OnSolved();
}

void CMinigameBlock::Update()
{
    // A solve takes effect in an update and not inside OnSolved, so Forget does not delete the
    // mini-game while one of its own calls may still be running.
    if (IsSolved() && !IsDone()) {
        FinishRun(StateDone, true);
        Forget();
        GetSceneScripts()->UpdateMinigame(this, false);
    }
    CBlockBase::Update();
}

void CMinigameBlock::RunCommands()
{
    if (m_Command || !(m_Record->Flags & MinigameFlagCommands))
        return;
    CBlockBase::RunCommands(Tree(reinterpret_cast<const uint8_t*>(m_Record) + m_Record->CommandsOffset));
}

// These commands are separate from solving: their end sets no done bit and tells no dependant.
void CMinigameBlock::OnCommandFinished(bool bracketed)
{
    if (bracketed)
        EndBusy();
}

void CMinigameBlock::SaveState(CBinaryWriter& writer) const
{
    // A solve waiting on its pause is saved solved, so that no save loses it.
    const bool pending = m_Minigame && !IsDone() && m_Minigame->IsSolvePending();
    // The block's own state is not changed; the bit goes only into the save. On loading, LoadState
    // finds the block solved but not done and begins the busy that the next Update ends.
    writer.WriteByte(pending ? uint8_t(GetStateByte() | StateSolved) : GetStateByte());
}

bool CMinigameBlock::LoadState(CBinaryReader& reader)
{
    CBlockBase::LoadState(reader);
    if (IsDone())
        NotifyDependants(true);
    else if (IsSolved())
        // Saved in a skip's pause: busy as a solve is, until the next update makes it done.
        BeginBusy();
    return true;
}

// ---- scene event ----

CSceneEventBlock::CSceneEventBlock(const SSceneEventBlockRecord* record, CSceneScripts* scripts, void* ownerContext)
    : CBlockBase(&record->Header, scripts, ownerContext), m_Record(record)
{
    const uint8_t* at = After(record);
    m_Unblock = CInputSet(Guids(at), record->UnblockCount);
    at += sizeof(SGuidField) * record->UnblockCount;
    if (record->Flags & SceneEventFlagCommands)
        m_Commands = Tree(at);
}

void CSceneEventBlock::OnSceneEvent(bool opened)
{
    if (IsDone() || Has(StateBlocked) || opened != IsOnOpen())
        return;
    if (m_Unblock.AllFired() && !m_Command)
        Start();
}

void CSceneEventBlock::Start()
{
    if (m_Command)
        return;
    if (!m_Commands) {
        // No done state: it fires again on every matching event.
        NotifyDependants(false);
        return;
    }
    RunCommands(m_Commands);
}

void CSceneEventBlock::OnCommandFinished(bool bracketed)
{
    FinishRun(StateDone, bracketed);
}

void CSceneEventBlock::OnInput(CBlockBase* source, bool loading)
{
    (void)loading;
    // Inputs only arm the block; the scene event is what starts it, so a completed set waits for
    // the next matching event.
    m_Unblock.Fire(source);
}

void CSceneEventBlock::Reset()
{
    m_Unblock.Clear();
    Clear(StateDone);
}

bool CSceneEventBlock::LoadState(CBinaryReader& reader)
{
    CBlockBase::LoadState(reader);
    if (IsDone())
        NotifyDependants(true);
    return true;
}

// ---- group and cycle ----

CGroupBlock::CGroupBlock(const SBlockHeader* record, const SGuidField* first, uint32_t unblockCount,
                         uint32_t blockCount, uint32_t loopCount, uint32_t memberCount, CSceneScripts* scripts,
                         void* ownerContext)
    : CBlockBase(record, scripts, ownerContext)
{
    // One run of guids is cut into four parts by the counts. With 1 unblock, 2 block, 0 loop and 4
    // member guids, the members are entries 3 to 6, counted from 0.
    m_Unblock = CInputSet(first, unblockCount);
    first += unblockCount;
    m_BlockSet = CInputSet(first, blockCount);
    first += blockCount;
    m_Loop = CInputSet(first, loopCount);
    first += loopCount;
    m_MemberGuids = first;
    m_MemberCount = memberCount;
}

CGroupBlock::CGroupBlock(const SGroupBlockRecord* record, CSceneScripts* scripts, void* ownerContext)
    : CGroupBlock(&record->Header, Guids(After(record)), record->UnblockCount, record->BlockCount, 0,
                  record->MemberCount, scripts, ownerContext)
{
}

void CGroupBlock::BindMembers(const std::vector<CBlockBase*>& levelBlocks)
{
    // Members are matched by guid and kept in the order of levelBlocks, not of the record. A guid
    // that matches no block is passed over, and one listed twice binds its block once.
    std::unordered_set<uint64_t> guids;
    for (uint32_t i = 0; i < m_MemberCount; ++i)
        guids.insert(m_MemberGuids[i].Get());
    m_Members.clear();
    for (CBlockBase* block : levelBlocks) {
        if (guids.count(block->GetGuid()))
            m_Members.push_back(block);
    }
    if (!m_Unblock.AllFired())
        BlockMembers();
}

void CGroupBlock::BlockMembers()
{
    Set(StateMembersBlocked);
    for (CBlockBase* member : m_Members)
        member->Block();
}

void CGroupBlock::UnblockMembers()
{
    Clear(StateMembersBlocked);
    for (CBlockBase* member : m_Members)
        member->Unblock();
}

void CGroupBlock::OnInput(CBlockBase* source, bool loading)
{
    const bool blockComplete = m_BlockSet.Fire(source);
    const bool unblockComplete = m_Unblock.Fire(source);
    if (loading)
        return;
    if (blockComplete) {
        BlockMembers();
        m_BlockSet.Clear();
    }
    if (unblockComplete) {
        UnblockMembers();
        m_Unblock.Clear();
    }
}

CCycleBlock::CCycleBlock(const SCycleBlockRecord* record, CSceneScripts* scripts, void* ownerContext)
    : CGroupBlock(&record->Header, Guids(After(record)), record->UnblockCount, record->BlockCount, record->LoopCount,
                  record->MemberCount, scripts, ownerContext)
{
}

void CCycleBlock::Activate()
{
    // A cycle signals its dependants on activation, when unblocked and after a reset; no command
    // run is involved.
    if (!AreMembersBlocked())
        NotifyDependants(false);
}

void CCycleBlock::Reset()
{
    if (m_Resetting) {
        // A loop that completes again while its members are being reset would recurse
        // without end: the second reset waits for the next frame.
        if (!m_ResetPending)
            kt::core::CLog::Instance().Print("script", kt::core::LogWarning,
                                             "cycle \"%s\" completed its loop while resetting; the next reset waits "
                                             "for the next frame",
                                             GetName());
        m_ResetPending = true;
        return;
    }
    // Members may finish inside their own Reset, for instance an auto action without commands, and
    // so complete the loop again; the flag sends that nested call to the branch above.
    m_Resetting = true;
    for (CBlockBase* member : m_Members)
        member->Reset();
    // Comes after the members' resets, because a reset clears a member's inputs and would wipe the
    // signal from a cycle it depends on.
    if (!AreMembersBlocked())
        NotifyDependants(false);
    m_Resetting = false;
}

void CCycleBlock::Update()
{
    if (m_ResetPending) {
        // Cleared before the call, so that a loop completed during this reset can ask for another
        // one in the next frame.
        m_ResetPending = false;
        Reset();
    }
}

void CCycleBlock::OnInput(CBlockBase* source, bool loading)
{
    const bool blockComplete = m_BlockSet.Fire(source);
    const bool unblockComplete = m_Unblock.Fire(source);
    const bool loopComplete = m_Loop.Fire(source);
    if (loading)
        return;
    if (blockComplete) {
        BlockMembers();
        m_BlockSet.Clear();
    }
    if (unblockComplete) {
        UnblockMembers();
        m_Unblock.Clear();
        NotifyDependants(false);
    }
    if (loopComplete) {
        // Cleared before Reset, so that inputs fired by members during the reset count towards the
        // next round.
        m_Loop.Clear();
        Reset();
    }
}

// ---- or ----

COrBlock::COrBlock(const SOrBlockRecord* record, CSceneScripts* scripts, void* ownerContext)
    : CBlockBase(&record->Header, scripts, ownerContext), m_Inputs(Guids(After(record))),
      m_InputCount(record->InputCount)
{
}

void COrBlock::TryFire()
{
    // An input that came while the block was blocked is kept in StateArrived and takes effect in
    // Unblock. StateFired makes the block fire once, however many inputs follow.
    if (!Has(StateArrived) || Has(StateFired | StateBlocked))
        return;
    Set(StateFired);
    NotifyDependants(false);
}

void COrBlock::OnInput(CBlockBase* source, bool loading)
{
    (void)source;
    Set(StateArrived);
    if (!loading)
        TryFire();
}

void COrBlock::Unblock()
{
    Clear(StateBlocked);
    TryFire();
}

// Overrides the base version because the inputs are kept as plain guids, not as input sets.
bool COrBlock::DependsOn(const CBlockBase* block) const
{
    if (!block)
        return false;
    for (uint32_t i = 0; i < m_InputCount; ++i) {
        if (m_Inputs[i].Get() == block->GetGuid())
            return true;
    }
    return false;
}

void COrBlock::CollectInputs(std::vector<uint64_t>& guids) const
{
    for (uint32_t i = 0; i < m_InputCount; ++i)
        guids.push_back(m_Inputs[i].Get());
}

bool COrBlock::LoadState(CBinaryReader& reader)
{
    CBlockBase::LoadState(reader);
    // Only a fired block tells its dependants on loading. One whose input had arrived while it was
    // blocked gets that bit back from the save and can fire when unblocked.
    if (Has(StateFired))
        NotifyDependants(true);
    return true;
}

} // namespace qe::scripts
