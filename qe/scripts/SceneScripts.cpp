/*
 * Builds the script blocks of a level from its records, links them, and carries updates, clicks,
 * cursor moves and saved state to them. CLevelScripts::Init comes first: it makes one
 * CSceneScripts for each section whose scene is found, then tells blocks who depends on them. The
 * first Update activates the blocks before it updates them. All scenes share the level's busy
 * counter, and while it is above 0 clicks are refused. Saving and loading walk scenes and blocks
 * in the same order, so state fits only a level built from the same set.
 */
#include "qe/scripts/SceneScripts.h"

#include "core/diag/Log.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/dump/Guid.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"
#include "qe/scripts/Blocks.h"

#include <algorithm>
#include <unordered_map>

namespace qe::scripts {

// ---- scene scripts ----

CSceneScripts::CSceneScripts() : m_Available(this), m_Tooltips(this)
{
}

// Blocks of all kinds share one array, sorted by kind; m_First and m_Count mark each kind's range.
// Kinds with 3, 0 and 2 blocks start at 0, 3 and 3.
CSceneScripts::CSceneScripts(CLevelScripts* levelScripts, const SScriptSceneHeader* header, CScene* scene,
                             void* ownerContext)
    : m_LevelScripts(levelScripts), m_Scene(scene), m_Guid(header->Guid.Get()), m_Available(this), m_Tooltips(this)
{
    uint32_t first = 0;
    for (int kind = 0; kind < BlockKindCount; ++kind) {
        m_First[kind] = first;
        // A negative count is taken as 0, so it cannot shift the ranges of later kinds.
        m_Count[kind] = uint32_t(std::max(0, header->GetCount(kind)));
        first += m_Count[kind];
    }
    m_Blocks.reserve(first);
    m_Available.Reserve(m_Count[BlockKindAction], m_Count[BlockKindScene], m_Count[BlockKindMinigame]);
    // Set before any block exists, so a block's constructor that asks the scene already gets this
    // object, with its block array still being filled.
    if (m_Scene)
        m_Scene->SetSceneScripts(this);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(header);
    for (int kind = 0; kind < BlockKindCount; ++kind) {
        // Each kind has its own start, measured from the header; within a kind, ByteSize leads
        // from one record to the next.
        const uint8_t* at = base + header->GetStart(kind);
        for (uint32_t i = 0; i < m_Count[kind]; ++i) {
            const auto* record = reinterpret_cast<const SBlockHeader*>(at);
            at += record->ByteSize;
            CBlockBase* block = nullptr;
            switch (kind) {
            case BlockKindAction:
                block = new CActionBlock(reinterpret_cast<const SActionBlockRecord*>(record), this, ownerContext);
                break;
            case BlockKindEnvironment:
                block = new CEnvironmentBlock(reinterpret_cast<const SEnvironmentBlockRecord*>(record), this,
                                              ownerContext);
                break;
            case BlockKindAutoAction:
                block = new CAutoActionBlock(reinterpret_cast<const SAutoActionBlockRecord*>(record), this,
                                             ownerContext);
                break;
            case BlockKindScene:
                block = new CSceneBlock(reinterpret_cast<const SSceneBlockRecord*>(record), this, ownerContext);
                break;
            case BlockKindMinigame:
                block = new CMinigameBlock(reinterpret_cast<const SMinigameBlockRecord*>(record), this, ownerContext);
                break;
            case BlockKindSceneEvent:
                block = new CSceneEventBlock(reinterpret_cast<const SSceneEventBlockRecord*>(record), this,
                                             ownerContext);
                break;
            case BlockKindGroup:
                block = new CGroupBlock(reinterpret_cast<const SGroupBlockRecord*>(record), this, ownerContext);
                break;
            case BlockKindCycle:
                block = new CCycleBlock(reinterpret_cast<const SCycleBlockRecord*>(record), this, ownerContext);
                break;
            // Any kind without a case above is built as an "or" block, so a new kind needs its own
            // case.
            default:
                block = new COrBlock(reinterpret_cast<const SOrBlockRecord*>(record), this, ownerContext);
                break;
            }
            m_Blocks.emplace_back(block);
            // Both arrays are filled in step, so an index means the same block in each; m_Blocks
            // owns it, and this one gives GetKindBlocks a plain pointer range.
            m_BlockPointers.push_back(block);
        }
    }
}

CSceneScripts::~CSceneScripts()
{
    // The scene may have been given other scripts since, and those must not be cleared.
    if (m_Scene && m_Scene->GetSceneScripts() == this)
        m_Scene->SetSceneScripts(nullptr);
}

CBlockBase* const* CSceneScripts::GetKindBlocks(EBlockKind kind, uint32_t& count) const
{
    count = m_Count[kind];
    // For an empty kind the pointer is null, so callers must go by the count.
    return count ? m_BlockPointers.data() + m_First[kind] : nullptr;
}

void CSceneScripts::Update()
{
    // By index: a block's update may not change the array, but may reach back here.
    for (size_t i = 0; i < m_Blocks.size(); ++i)
        m_Blocks[i]->Update();
}

void CSceneScripts::Activate()
{
    for (size_t i = 0; i < m_Blocks.size(); ++i)
        m_Blocks[i]->Activate();
}

bool CSceneScripts::IsBusy() const
{
    // The counter belongs to the level, so a block busy in one scene blocks clicks in the others
    // too. Without level scripts a scene is never busy.
    return m_LevelScripts && m_LevelScripts->IsBusy();
}

void CSceneScripts::BeginBusy()
{
    if (m_LevelScripts)
        m_LevelScripts->BeginBusy();
}

void CSceneScripts::EndBusy()
{
    if (m_LevelScripts)
        m_LevelScripts->EndBusy();
}

// The first block to accept the click ends the search, so the order of the passes is the priority:
// action blocks, then environment blocks, then doors.
bool CSceneScripts::OnClick(CSceneObject* object, const char* heldItem)
{
    if (IsBusy() || !object)
        return false;
    // An empty hand is passed on as an empty text, never as null.
    const char* item = heldItem ? heldItem : "";
    uint32_t count = 0;
    CBlockBase* const* actions = GetKindBlocks(BlockKindAction, count);
    // Each kind of use gets a full pass over the actions. If the first action would take the item
    // as an incorrect use and the third as the correct one, the third wins; a single pass would
    // let the first one answer.
    for (uint32_t i = 0; i < count; ++i) {
        if (static_cast<CActionBlock*>(actions[i])->TryCorrectUse(object, item))
            return true;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (static_cast<CActionBlock*>(actions[i])->TryIncorrectUse(object, item))
            return true;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (static_cast<CActionBlock*>(actions[i])->TryItemUse(object, item))
            return true;
    }
    // This overwrites count with the number of environment blocks, so the action loops must stay
    // above it.
    CBlockBase* const* environments = GetKindBlocks(BlockKindEnvironment, count);
    for (uint32_t i = 0; i < count; ++i) {
        if (static_cast<CEnvironmentBlock*>(environments[i])->TryUse(object, item))
            return true;
    }
    CBlockBase* const* doors = GetKindBlocks(BlockKindScene, count);
    for (uint32_t i = 0; i < count; ++i) {
        if (static_cast<CSceneBlock*>(doors[i])->TryClick(object))
            return true;
    }
    return false;
}

void CSceneScripts::OnSceneShown(bool shown)
{
    uint32_t count = 0;
    CBlockBase* const* events = GetKindBlocks(BlockKindSceneEvent, count);
    for (uint32_t i = 0; i < count; ++i)
        static_cast<CSceneEventBlock*>(events[i])->OnSceneEvent(shown);
}

void CSceneScripts::UpdateAction(CActionBlock* block, bool available)
{
    // The available list and the tooltips each keep their own record, so every change has to reach
    // both; the two methods below do the same.
    m_Available.UpdateAction(block, available);
    m_Tooltips.UpdateAction(block, available);
}

void CSceneScripts::UpdateScene(CSceneBlock* block, bool open)
{
    m_Available.UpdateScene(block, open);
    m_Tooltips.UpdateScene(block, open);
}

void CSceneScripts::UpdateMinigame(CMinigameBlock* block, bool open)
{
    m_Available.UpdateMinigame(block, open);
    m_Tooltips.UpdateMinigame(block, open);
}

bool CSceneScripts::UpdateCursorTarget(const kt::core::CPoint& point, const char* heldItem)
{
    // A tooltip under the point takes precedence, and the available list is then not told of this
    // point.
    if (m_Tooltips.HitTest(point))
        return true;
    m_Available.UpdateCursorTarget(point, heldItem);
    return false;
}

void CSceneScripts::SaveState(CBinaryWriter& writer) const
{
    // The layout is the block count, then for each block its guid and its own state. LoadState
    // reads exactly this, so the two must change together.
    writer.WriteInt32(int32_t(m_Blocks.size()));
    for (const auto& block : m_Blocks) {
        writer.WriteInt64(int64_t(block->GetGuid()));
        block->SaveState(writer);
    }
}

// Count and guids must match the blocks in order. After a false return the blocks before the
// mismatch have already taken their new state.
bool CSceneScripts::LoadState(CBinaryReader& reader)
{
    const int32_t count = reader.ReadInt32();
    if (reader.HasFailed() || count != int32_t(m_Blocks.size()))
        return false;
    for (const auto& block : m_Blocks) {
        const uint64_t guid = uint64_t(reader.ReadInt64());
        // The position test demands at least one byte after each guid, so a block has to write
        // some state of its own.
        if (reader.HasFailed() || guid != block->GetGuid() || reader.GetPosition() >= reader.GetSize())
            return false;
        if (!block->LoadState(reader))
            return false;
    }
    return !reader.HasFailed();
}

// ---- level scripts ----

CLevelScripts::~CLevelScripts() = default;

// Runs in two stages, because a block may list an input from another scene: all blocks are made
// first, then linked across the whole level.
void CLevelScripts::Init(const SScriptLevelRecord* record, CLevel* level, void* ownerContext)
{
    m_Level = level;
    m_Busy = 0;
    m_Activated = false;
    // Taken from the record and not lowered for sections left out below, so it can be more than
    // the number of blocks made.
    m_TotalBlocks = uint32_t(std::max(0, record->BlockCount));
    m_Scenes.reserve(size_t(std::max(0, record->SceneCount)));
    std::vector<CBlockBase*> blocks;
    blocks.reserve(m_TotalBlocks);
    const uint8_t* at = reinterpret_cast<const uint8_t*>(record + 1);
    for (int32_t i = 0; i < record->SceneCount; ++i) {
        const auto* header = reinterpret_cast<const SScriptSceneHeader*>(at);
        // Moved on before the scene is looked up, so a section that is left out is still stepped
        // over.
        at += header->GetByteSize();
        CScene* scene = level ? level->FindSceneByGuid(header->Guid.Get()) : nullptr;
        if (!scene) {
            kt::core::CLog::Instance().Print("script", kt::core::LogError,
                                             "level \"%s\": a script section names no scene of the level (guid "
                                             "%016llx); its blocks are left out",
                                             record->Name.GetText(),
                                             static_cast<unsigned long long>(header->Guid.Get()));
            continue;
        }
        m_Scenes.emplace_back(new CSceneScripts(this, header, scene, ownerContext));
        for (const auto& block : m_Scenes.back()->GetBlocks())
            blocks.push_back(block.get());
    }

    // Dependants: every block A listing B's guid, in level order; the same answer as
    // asking every pair DependsOn, from an index by guid.
    std::unordered_map<uint64_t, std::vector<CBlockBase*>> byGuid;
    byGuid.reserve(blocks.size());
    for (CBlockBase* block : blocks)
        byGuid[block->GetGuid()].push_back(block);
    std::unordered_map<CBlockBase*, std::vector<CBlockBase*>> dependants;
    std::vector<uint64_t> inputs;
    for (CBlockBase* a : blocks) {
        inputs.clear();
        a->CollectInputs(inputs);
        // Sorting brings repeated guids together for unique to drop. A block listing 7, 9 and 7
        // keeps 7 and 9, and so appears once among the dependants of block 7.
        std::sort(inputs.begin(), inputs.end());
        inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
        for (uint64_t guid : inputs) {
            // A guid may match no block, for instance one from a section left out above; such an
            // input links nothing.
            const auto found = byGuid.find(guid);
            if (found == byGuid.end())
                continue;
            for (CBlockBase* b : found->second)
                dependants[b].push_back(a);
        }
    }
    for (CBlockBase* block : blocks) {
        const auto found = dependants.find(block);
        if (found != dependants.end())
            block->SetDependants(std::move(found->second));
        // Cycles are bound through CGroupBlock as well, so CCycleBlock must stay derived from it.
        // Members may come from any scene, hence the full list; blocks later in it do not have
        // their dependants yet.
        if (block->GetKind() == BlockKindGroup || block->GetKind() == BlockKindCycle)
            static_cast<CGroupBlock*>(block)->BindMembers(blocks);
    }
}

void CLevelScripts::Update()
{
    // Activation waits for the first Update after Init. If Activate was called before that, the
    // flag keeps it from running again here.
    if (!m_Activated)
        Activate();
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        m_Scenes[i]->Update();
}

void CLevelScripts::Activate()
{
    for (const auto& scene : m_Scenes)
        scene->Activate();
    m_Activated = true;
}

void CLevelScripts::BeginBusy()
{
    ++m_Busy;
}

void CLevelScripts::EndBusy()
{
    // An EndBusy without its BeginBusy is logged and leaves the counter at 0; a negative value
    // would swallow the next BeginBusy.
    if (m_Busy <= 0) {
        kt::core::CLog::Instance().Print("script", kt::core::LogError,
                                         "the scripts' busy counter would fall below 0; it stays at 0");
        m_Busy = 0;
        return;
    }
    // Calls may nest, and only the last one tells the owner: after two BeginBusy calls the first
    // EndBusy goes from 2 to 1 in silence, the second reaches 0 and notifies.
    if (--m_Busy == 0 && m_Level)
        m_Level->NotifyOwner();
}

uint32_t CLevelScripts::GetStateSize() const
{
    // The 4 bytes are the scene count that SaveState writes first.
    uint32_t size = 4;
    for (const auto& scene : m_Scenes)
        size += scene->GetStateSize();
    return size;
}

void CLevelScripts::SaveState(CBinaryWriter& writer) const
{
    writer.WriteInt32(int32_t(m_Scenes.size()));
    for (const auto& scene : m_Scenes) {
        writer.WriteInt64(int64_t(scene->GetGuid()));
        scene->SaveState(writer);
    }
}

bool CLevelScripts::LoadState(CBinaryReader& reader)
{
    const int32_t count = reader.ReadInt32();
    // Unlike Init, which skips an unknown section, loading refuses the whole state when the number
    // of scenes differs.
    if (reader.HasFailed() || count != int32_t(m_Scenes.size()))
        return false;
    for (const auto& scene : m_Scenes) {
        const uint64_t guid = uint64_t(reader.ReadInt64());
        if (reader.HasFailed() || guid != scene->GetGuid())
            return false;
        if (!scene->LoadState(reader))
            return false;
    }
    return true;
}

CScene* CLevelScripts::FindScene(const char* name) const
{
    return m_Level ? m_Level->FindScene(name) : nullptr;
}

CBlockBase* CLevelScripts::FindBlock(uint64_t guid) const
{
    // A plain search through every block; if a guid occurs twice, the first in level order is
    // returned.
    for (const auto& scene : m_Scenes) {
        for (const auto& block : scene->GetBlocks()) {
            if (block->GetGuid() == guid)
                return block.get();
        }
    }
    return nullptr;
}

CBlockBase* CLevelScripts::FindBlock(const char* guidText) const
{
    return FindBlock(PackGuid(guidText));
}

} // namespace qe::scripts
