#pragma once
#include "core/math/Vector2.h"
#include "qe/scripts/AvailableBlocks.h"
#include "qe/scripts/BlockTooltips.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kt::graphics {
class CRenderer;
}

namespace qe {
class CBinaryReader;
class CBinaryWriter;
class CLevel;
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts {

class CActionBlock;
class CBlockBase;
class CLevelScripts;
class CMinigameBlock;
class CSceneBlock;

// The script blocks of one scene, kind after kind (action, environment, auto action,
// scene, mini-game, scene event, group, cycle, or) and in record order within a kind;
// it routes the scene's clicks and open/close events to them and holds the scene's
// available-block index and debug tooltips.
class CSceneScripts {
public:
    // Builds the blocks of the section and registers with the scene.
    CSceneScripts(CLevelScripts* levelScripts, const SScriptSceneHeader* header, CScene* scene,
                  void* ownerContext);
    // Scripts without blocks, bound to no scene (stand-ins in tests).
    CSceneScripts();
    virtual ~CSceneScripts();
    CSceneScripts(const CSceneScripts&) = delete;
    CSceneScripts& operator=(const CSceneScripts&) = delete;

    void Update();
    void Activate();
    // A click on an object with the held item's path ("" for none): refused while the
    // level's scripts are busy, else offered to the correct uses, incorrect uses and item
    // uses of the action blocks, then to the environment blocks, then to the doors.
    virtual bool OnClick(CSceneObject* object, const char* heldItem);
    virtual void OnSceneShown(bool shown);

    void SaveState(CBinaryWriter& writer) const;
    bool LoadState(CBinaryReader& reader);
    uint32_t GetStateSize() const { return 8 + 4 + 9 * uint32_t(m_Blocks.size()); }

    CScene* GetScene() const { return m_Scene; }
    uint64_t GetGuid() const { return m_Guid; }
    CLevelScripts* GetLevelScripts() const { return m_LevelScripts; }
    const std::vector<std::unique_ptr<CBlockBase>>& GetBlocks() const { return m_Blocks; }
    uint32_t GetBlockCount() const { return uint32_t(m_Blocks.size()); }
    // The blocks of one kind, in record order.
    CBlockBase* const* GetKindBlocks(EBlockKind kind, uint32_t& count) const;
    bool IsBusy() const;

    // Blocks bracket the sequences the player waits for.
    void BeginBusy();
    void EndBusy();

    // Availability changes, into the index and the tooltips together.
    void UpdateAction(CActionBlock* block, bool available);
    void UpdateScene(CSceneBlock* block, bool open);
    void UpdateMinigame(CMinigameBlock* block, bool open);

    CAvailableBlocks& GetAvailableBlocks() { return m_Available; }
    const CAvailableBlocks& GetAvailableBlocks() const { return m_Available; }
    CBlockTooltips& GetTooltips() { return m_Tooltips; }

    // Cursor query (point in scene coordinates): true when a debug tooltip is under the
    // point (the previous answer stays), else false after the index's query.
    bool UpdateCursorTarget(const kt::core::CPoint& point, const char* heldItem);
    virtual void SetTooltipsEnabled(bool enabled) { m_Tooltips.SetEnabled(enabled); }
    virtual void RenderTooltips(kt::graphics::CRenderer& renderer) { m_Tooltips.Render(renderer); }
    virtual bool ClickTooltip(const kt::core::CPoint& point) { return m_Tooltips.Click(point); }

private:
    CLevelScripts* m_LevelScripts = nullptr;
    CScene* m_Scene = nullptr;
    uint64_t m_Guid = 0;
    uint32_t m_First[BlockKindCount] = {};
    uint32_t m_Count[BlockKindCount] = {};
    std::vector<std::unique_ptr<CBlockBase>> m_Blocks;
    std::vector<CBlockBase*> m_BlockPointers;
    CAvailableBlocks m_Available;
    CBlockTooltips m_Tooltips;
};

// The scripts of one running level: one scene scripts per scene section, every block
// wired to its dependants, the busy counter and the scripts' part of the level state.
class CLevelScripts {
public:
    // Empty scripts: no scenes, never busy, a state of a zero count.
    CLevelScripts() = default;
    ~CLevelScripts();
    CLevelScripts(const CLevelScripts&) = delete;
    CLevelScripts& operator=(const CLevelScripts&) = delete;

    // Builds the scenes' blocks from the level record, then the dependants of every
    // block and the members of groups and cycles. A section whose guid names no scene
    // of the level is left out (logged).
    void Init(const SScriptLevelRecord* record, CLevel* level, void* ownerContext);
    // Once a frame: activates first when not yet active, then updates every scene's
    // blocks, shown or not.
    void Update();
    void Activate();
    bool IsActivated() const { return m_Activated; }

    // i32 scene count; per scene its guid, its block count and per block its guid and
    // state byte. GetStateSize is exact.
    void SaveState(CBinaryWriter& writer) const;
    // False at the first count or guid that differs from this level's; the caller
    // activates afterwards.
    bool LoadState(CBinaryReader& reader);
    uint32_t GetStateSize() const;

    void BeginBusy();
    // From 1 to 0 tells the level's owner; never below 0.
    void EndBusy();
    bool IsBusy() const { return m_Busy > 0; }
    int32_t GetBusyCount() const { return m_Busy; }

    CScene* FindScene(const char* name) const;
    CLevel* GetLevel() const { return m_Level; }
    uint32_t GetTotalBlockCount() const { return m_TotalBlocks; }
    uint32_t GetSceneCount() const { return uint32_t(m_Scenes.size()); }
    CSceneScripts* GetSceneScripts(uint32_t index) const
    {
        return index < m_Scenes.size() ? m_Scenes[index].get() : nullptr;
    }
    // The block of that guid in any scene; null when none.
    CBlockBase* FindBlock(uint64_t guid) const;
    CBlockBase* FindBlock(const char* guidText) const;

private:
    CLevel* m_Level = nullptr;
    std::vector<std::unique_ptr<CSceneScripts>> m_Scenes;
    bool m_Activated = false;
    uint32_t m_TotalBlocks = 0;
    int32_t m_Busy = 0;
};

} // namespace qe::scripts
