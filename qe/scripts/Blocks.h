#pragma once
#include "qe/scripts/InputSet.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace qe {
class CBinaryReader;
class CBinaryWriter;
class CMinigameBase;
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts {

class CCommandBase;
class CSceneScripts;

// One rule of a scene's script, built on its record in the script image. Blocks never
// call each other: a block that finishes notifies the blocks that list it as an input
// (its dependants). Every kind keeps one state byte, which is what the level state
// saves.
class CBlockBase {
public:
    CBlockBase(const SBlockHeader* record, CSceneScripts* scripts, void* ownerContext);
    virtual ~CBlockBase();
    CBlockBase(const CBlockBase&) = delete;
    CBlockBase& operator=(const CBlockBase&) = delete;

    virtual void Update();
    virtual void Activate() {}
    // Back to the unfired state (cycles reset their members).
    virtual void Reset() {}
    // Performs the block's action now (also the debug tooltips' click).
    virtual void Start() {}
    // Whether the block is one of this block's inputs in any of its lists.
    virtual bool DependsOn(const CBlockBase* block) const;
    // An input fired; while a saved state loads (loading) it is only recorded.
    virtual void OnInput(CBlockBase* source, bool loading) = 0;
    virtual void Block() {}
    virtual void Unblock() {}
    virtual void SaveState(CBinaryWriter& writer) const;
    // Always true.
    virtual bool LoadState(CBinaryReader& reader);
    virtual EBlockKind GetKind() const = 0;
    // Every guid of the block's input lists (duplicates possible).
    virtual void CollectInputs(std::vector<uint64_t>& guids) const;

    // OnInput (this, loading) on every dependant, in order.
    void NotifyDependants(bool loading);
    void SetDependants(std::vector<CBlockBase*> dependants) { m_Dependants = std::move(dependants); }
    const std::vector<CBlockBase*>& GetDependants() const { return m_Dependants; }

    CScene* GetScene() const;
    uint64_t GetGuid() const { return m_Record->Guid.Get(); }
    const char* GetName() const { return m_Record->Name.GetText(); }
    void* GetOwnerContext() const { return m_OwnerContext; }
    CSceneScripts* GetSceneScripts() const { return m_Scripts; }
    const SBlockHeader* GetRecord() const { return m_Record; }
    uint8_t GetStateByte() const { return m_State; }
    bool HasRunningCommand() const { return m_Command != nullptr; }

protected:
    enum ERun { RunNotCreated, RunStarted, RunNoCommands };
    // Creates the command of a tree (null: the list has none, which counts as a command
    // that finished at once, without busy); a created command is bracketed by busy and
    // checked at once.
    ERun RunCommands(const SCommandHeader* tree);
    // A finished command is deleted and reported; bracketed is false when nothing ran.
    virtual void OnCommandFinished(bool bracketed) { (void)bracketed; }
    void CheckCommand();
    void BeginBusy();
    void EndBusy();
    // The end of a block's run, always in this order: the done bits set (none for a block
    // that may run again), the waiting blocks told, and the busy count a bracketed run
    // took given back.
    void FinishRun(uint8_t doneBits, bool bracketed);
    bool Has(uint8_t bits) const { return (m_State & bits) != 0; }
    void Set(uint8_t bits) { m_State |= bits; }
    void Clear(uint8_t bits) { m_State &= uint8_t(~bits); }
    // The input lists DependsOn and CollectInputs look through; unused places stay null.
    using InputSets = std::array<const CInputSet*, 3>;
    virtual InputSets GetInputSets() const { return {}; }

    uint8_t m_State = 0;
    std::unique_ptr<CCommandBase> m_Command;

private:
    const SBlockHeader* m_Record;
    CSceneScripts* m_Scripts;
    void* m_OwnerContext;
    std::vector<CBlockBase*> m_Dependants;
};

// Lets the player use an item (or a bare click) on an object once its conditions are
// met, then runs its correct commands once; wrong items and early uses get their own
// commands.
class CActionBlock : public CBlockBase {
public:
    enum : uint8_t { StateDone = 1, StateBlocked = 2 };
    CActionBlock(const SActionBlockRecord* record, CSceneScripts* scripts, void* ownerContext);

    void Activate() override;
    void Reset() override;
    void Start() override;
    void OnInput(CBlockBase* source, bool loading) override;
    void Block() override;
    void Unblock() override;
    bool LoadState(CBinaryReader& reader) override;
    EBlockKind GetKind() const override { return BlockKindAction; }

    bool TryCorrectUse(const CSceneObject* object, const char* item);
    bool TryIncorrectUse(const CSceneObject* object, const char* item);
    bool TryItemUse(const CSceneObject* object, const char* item);
    bool IsOpen() const;
    bool IsAvailable() const;
    bool IsDone() const { return Has(StateDone); }
    bool IsStarted() const { return m_Started; }
    CSceneObject* GetObject() const;
    const kt::core::CNameString88& GetObjectName() const { return m_Record->Object; }
    const kt::core::CNameString88& GetActiveObject() const { return m_Record->ActiveObject; }
    bool HasActiveObject() const { return !m_Record->ActiveObject.IsEmpty(); }
    bool IsIgnoredByHint() const { return (m_Record->Flags & ActionFlagIgnoredByHint) != 0; }

private:
    InputSets GetInputSets() const override { return {&m_Conditions, &m_Unblock}; }
    void OnCommandFinished(bool bracketed) override;
    bool IsOnObject(const CSceneObject* object) const;
    void UpdateIndex();

    const SActionBlockRecord* m_Record;
    CInputSet m_Conditions;
    CInputSet m_Unblock;
    const SCommandHeader* m_Correct = nullptr;
    const SCommandHeader* m_Incorrect = nullptr;
    const SCommandListHeader* m_Lists = nullptr;
    bool m_Started = false;
};

// A reusable reaction to items (or a bare click) on an object; fires after every run.
class CEnvironmentBlock : public CBlockBase {
public:
    enum : uint8_t { StateLocked = 1, StateBlocked = 2 };
    CEnvironmentBlock(const SEnvironmentBlockRecord* record, CSceneScripts* scripts, void* ownerContext);

    void Reset() override;
    void OnInput(CBlockBase* source, bool loading) override;
    void Block() override { Set(StateBlocked); }
    void Unblock() override { Clear(StateBlocked); }
    EBlockKind GetKind() const override { return BlockKindEnvironment; }

    bool TryUse(const CSceneObject* object, const char* item);

private:
    InputSets GetInputSets() const override { return {&m_Unblock, &m_BlockSet}; }
    void OnCommandFinished(bool bracketed) override;

    const SEnvironmentBlockRecord* m_Record;
    CInputSet m_Unblock;
    CInputSet m_BlockSet;
    const SCommandListHeader* m_Lists = nullptr;
};

// Runs its commands by itself, once, when its unblock inputs have all fired.
class CAutoActionBlock : public CBlockBase {
public:
    enum : uint8_t { StateDone = 1, StateBlocked = 2 };
    CAutoActionBlock(const SAutoActionBlockRecord* record, CSceneScripts* scripts, void* ownerContext);

    void Activate() override { TryStart(); }
    void Reset() override;
    void Start() override;
    void OnInput(CBlockBase* source, bool loading) override;
    void Block() override { Set(StateBlocked); }
    void Unblock() override;
    bool LoadState(CBinaryReader& reader) override;
    EBlockKind GetKind() const override { return BlockKindAutoAction; }

    bool IsDone() const { return Has(StateDone); }

private:
    InputSets GetInputSets() const override { return {&m_Unblock}; }
    void TryStart();
    void OnCommandFinished(bool bracketed) override;

    const SAutoActionBlockRecord* m_Record;
    const SCommandHeader* m_Commands = nullptr;
    CInputSet m_Unblock;
};

// A door to another scene: pre-open commands, the game's "open_scene", post-open
// commands, then it fires. Reusable.
class CSceneBlock : public CBlockBase {
public:
    enum : uint8_t {
        StateLocked = 1,
        StateBlocked = 2,
        PhaseIdle = 4,
        PhasePreOpen = 8,
        PhaseOpening = 16,
        PhasePostOpen = 32,
        PhaseMask = 4 | 8 | 16 | 32,
    };
    CSceneBlock(const SSceneBlockRecord* record, CSceneScripts* scripts, void* ownerContext);

    void Activate() override;
    void Reset() override;
    void Start() override;
    void OnInput(CBlockBase* source, bool loading) override;
    void Block() override;
    void Unblock() override;
    EBlockKind GetKind() const override { return BlockKindScene; }

    bool TryClick(const CSceneObject* object);
    bool IsOpen() const { return !Has(StateLocked | StateBlocked); }
    uint8_t GetPhase() const { return m_State & PhaseMask; }
    CSceneObject* GetObject() const;
    const char* GetTargetSceneName() const { return m_Record->Scene.GetText(); }

private:
    InputSets GetInputSets() const override { return {&m_Unblock, &m_BlockSet}; }
    void OpenScene();
    void Complete(bool bracketed);
    void SetPhase(uint8_t phase) { m_State = uint8_t((m_State & ~PhaseMask) | phase); }
    void OnCommandFinished(bool bracketed) override;

    const SSceneBlockRecord* m_Record;
    CInputSet m_Unblock;
    CInputSet m_BlockSet;
    const SCommandHeader* m_PreOpen = nullptr;
    const SCommandHeader* m_PostOpen = nullptr;
    SNamedCommandRecord m_OpenScene; // "open_scene" (scene), built in memory
};

// Opens a mini-game once its unblock inputs have fired; done when the mini-game is
// solved.
class CMinigameBlock : public CBlockBase {
public:
    enum : uint8_t { StateDone = 1, StateBlocked = 2, StateSolved = 4 };
    CMinigameBlock(const SMinigameBlockRecord* record, CSceneScripts* scripts, void* ownerContext);
    ~CMinigameBlock() override;

    void Update() override;
    void Activate() override;
    void Start() override;
    void OnInput(CBlockBase* source, bool loading) override;
    void Block() override;
    void Unblock() override;
    void SaveState(CBinaryWriter& writer) const override;
    bool LoadState(CBinaryReader& reader) override;
    EBlockKind GetKind() const override { return BlockKindMinigame; }

    // The mini-game's Complete: solved, and busy until the next Update makes the block
    // done. Once per solve.
    void OnSolved();
    void RunCommands();
    bool AreConditionsMet() const { return m_Conditions.AllFired(); }
    bool IsDone() const { return Has(StateDone); }
    bool IsSolved() const { return Has(StateSolved); }
    bool CanOpen() const;
    bool IsIgnoredByHint() const { return (m_Record->Flags & MinigameFlagIgnoredByHint) != 0; }
    CMinigameBase* GetMinigame() const { return m_Minigame; }
    // The receiver deleted the mini-game: the block must not reach it any more.
    void OnMinigameDeleted(CMinigameBase* minigame);
    const char* GetMinigameName() const { return m_Record->Minigame.GetText(); }
    const SNamePair* GetParameters() const { return m_Record->GetArguments(); }
    uint16_t GetParameterCount() const { return m_Record->ArgumentCount; }

private:
    InputSets GetInputSets() const override { return {&m_Conditions, &m_Unblock}; }
    void Open();
    void Forget();
    void OnCommandFinished(bool bracketed) override;

    const SMinigameBlockRecord* m_Record;
    CInputSet m_Conditions;
    CInputSet m_Unblock;
    CMinigameBase* m_Minigame = nullptr;
    bool m_OwnsMinigame = false; // no receiver took it
    // Solved and forgotten, but its receiver still holds it (and reads this block).
    CMinigameBase* m_Released = nullptr;
};

// Runs once when its scene opens (or closes).
class CSceneEventBlock : public CBlockBase {
public:
    enum : uint8_t { StateDone = 1, StateBlocked = 2 };
    CSceneEventBlock(const SSceneEventBlockRecord* record, CSceneScripts* scripts, void* ownerContext);

    void Reset() override;
    void Start() override;
    void OnInput(CBlockBase* source, bool loading) override;
    void Block() override { Set(StateBlocked); }
    void Unblock() override { Clear(StateBlocked); }
    bool LoadState(CBinaryReader& reader) override;
    EBlockKind GetKind() const override { return BlockKindSceneEvent; }

    void OnSceneEvent(bool opened);
    bool IsDone() const { return Has(StateDone); }
    bool IsOnOpen() const { return (m_Record->Flags & SceneEventFlagOpen) != 0; }

private:
    InputSets GetInputSets() const override { return {&m_Unblock}; }
    void OnCommandFinished(bool bracketed) override;

    const SSceneEventBlockRecord* m_Record;
    CInputSet m_Unblock;
    const SCommandHeader* m_Commands = nullptr;
};

// Blocks and unblocks its member blocks; never fires.
class CGroupBlock : public CBlockBase {
public:
    enum : uint8_t { StateMembersBlocked = 1 };
    CGroupBlock(const SGroupBlockRecord* record, CSceneScripts* scripts, void* ownerContext);

    void OnInput(CBlockBase* source, bool loading) override;
    EBlockKind GetKind() const override { return BlockKindGroup; }

    // The level's blocks whose guid the record lists as members, in level order; they
    // start blocked when the group has unblock inputs.
    void BindMembers(const std::vector<CBlockBase*>& levelBlocks);
    const std::vector<CBlockBase*>& GetMembers() const { return m_Members; }
    bool AreMembersBlocked() const { return Has(StateMembersBlocked); }

protected:
    InputSets GetInputSets() const override { return {&m_Unblock, &m_BlockSet}; }
    // The lists one after another from first: unblock, block, [loop,] members.
    CGroupBlock(const SBlockHeader* record, const SGuidField* first, uint32_t unblockCount, uint32_t blockCount,
                uint32_t loopCount, uint32_t memberCount, CSceneScripts* scripts, void* ownerContext);
    void BlockMembers();
    void UnblockMembers();

    CInputSet m_Unblock;
    CInputSet m_BlockSet;
    CInputSet m_Loop; // cycles only
    const SGuidField* m_MemberGuids = nullptr;
    uint32_t m_MemberCount = 0;
    std::vector<CBlockBase*> m_Members;
};

// A group whose members are reset, and which fires again, each time its loop inputs
// have all fired.
class CCycleBlock : public CGroupBlock {
public:
    CCycleBlock(const SCycleBlockRecord* record, CSceneScripts* scripts, void* ownerContext);

    void Update() override;
    void Activate() override;
    void Reset() override;
    void OnInput(CBlockBase* source, bool loading) override;
    EBlockKind GetKind() const override { return BlockKindCycle; }

private:
    InputSets GetInputSets() const override { return {&m_Unblock, &m_BlockSet, &m_Loop}; }
    bool m_Resetting = false;
    bool m_ResetPending = false;
};

// Fires once as soon as any of its inputs has fired (later if it is blocked then).
class COrBlock : public CBlockBase {
public:
    enum : uint8_t { StateFired = 1, StateBlocked = 2, StateArrived = 4 };
    COrBlock(const SOrBlockRecord* record, CSceneScripts* scripts, void* ownerContext);

    void Activate() override { TryFire(); }
    void Reset() override { Clear(StateFired | StateArrived); }
    void OnInput(CBlockBase* source, bool loading) override;
    void Block() override { Set(StateBlocked); }
    void Unblock() override;
    bool LoadState(CBinaryReader& reader) override;
    bool DependsOn(const CBlockBase* block) const override;
    void CollectInputs(std::vector<uint64_t>& guids) const override;
    EBlockKind GetKind() const override { return BlockKindOr; }

private:
    void TryFire();

    const SGuidField* m_Inputs;
    uint32_t m_InputCount;
};

} // namespace qe::scripts
