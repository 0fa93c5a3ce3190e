/*
 * Keeps lists of a scene's usable action blocks, open doors and open mini-games and answers
 * pointer, hint and exit queries from them. The Update methods can be repeated with the same state
 * without effect, as they add only what is absent and remove only what is present.
 * UpdateCursorTarget stores its answer, so GetCursorTarget and GetCursorTargetScene return the
 * result of the last call, not of the current lists. Actions are kept sorted, while doors and
 * mini-games stay in the order they were opened.
 */
#include "qe/scripts/AvailableBlocks.h"

#include "qe/world/Level.h"
#include "qe/world/Minigame.h"
#include "qe/dump/NameField.h"
#include "qe/world/Scene.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/Blocks.h"
#include "qe/scripts/SceneScripts.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace qe::scripts {
namespace {

std::string_view ActiveObjectOf(const CActionBlock* block)
{
    const auto& name = block->GetActiveObject();
    return std::string_view(name.GetText(), name.GetLength());
}

// Byte order of the expected item (a prefix first, so bare clicks lead); equal texts in
// record order.
bool ActionBefore(const CActionBlock* a, const CActionBlock* b)
{
    const int order = ActiveObjectOf(a).compare(ActiveObjectOf(b));
    if (order != 0)
        return order < 0;
    // The record address breaks ties, so two blocks that expect the same item still have a fixed
    // order and lower_bound can land on the exact block.
    return a->GetRecord() < b->GetRecord();
}

template <typename T>
void AppendOrRemove(std::vector<T*>& list, T* block, bool present)
{
    const auto at = std::find(list.begin(), list.end(), block);
    if (present && at == list.end())
        list.push_back(block);
    else if (!present && at != list.end())
        list.erase(at);
}

} // namespace

void CAvailableBlocks::Reserve(uint32_t actions, uint32_t scenes, uint32_t minigames)
{
    m_Actions.reserve(actions);
    m_Scenes.reserve(scenes);
    m_Minigames.reserve(minigames);
}

void CAvailableBlocks::UpdateAction(CActionBlock* block, bool available)
{
    // The binary search relies on the list being sorted by ActionBefore, so a new block goes in at
    // the place found instead of being appended.
    const auto at = std::lower_bound(m_Actions.begin(), m_Actions.end(), block, ActionBefore);
    const bool present = at != m_Actions.end() && *at == block;
    if (available && !present)
        m_Actions.insert(at, block);
    else if (!available && present)
        m_Actions.erase(at);
}

void CAvailableBlocks::UpdateScene(CSceneBlock* block, bool open)
{
    AppendOrRemove(m_Scenes, block, open);
}

void CAvailableBlocks::UpdateMinigame(CMinigameBlock* block, bool open)
{
    AppendOrRemove(m_Minigames, block, open);
}

CScene* CAvailableBlocks::FindLevelScene(const char* name) const
{
    const CLevelScripts* level = m_Owner ? m_Owner->GetLevelScripts() : nullptr;
    return level ? level->FindScene(name) : nullptr;
}

void CAvailableBlocks::UpdateCursorTarget(const kt::core::CPoint& point, const char* heldItem)
{
    m_Target = nullptr;
    m_Kind = CursorNone;
    m_TargetScene = nullptr;
    const char* held = heldItem ? heldItem : "";
    const bool holding = held[0] != '\0';
    // Bare clicks come first in the list. With an empty hand the first one hit settles the search;
    // with an item held the walk goes on, because a later block may expect that very item. Holding
    // "key" over a bare block and one for "lamp" gives CursorUse, then CursorOtherItem; a block
    // for "key" would end it with CursorHeldItem.
    for (CActionBlock* block : m_Actions) {
        CSceneObject* object = block->GetObject();
        if (!object || !object->HitTest(point))
            continue;
        if (block->HasActiveObject()) {
            if (SameName(block->GetActiveObject(), held)) {
                m_Target = object;
                m_Kind = CursorHeldItem;
                return;
            }
            if (holding || !m_Target) {
                m_Target = object;
                m_Kind = CursorOtherItem;
            }
        } else {
            if (!holding || !m_Target) {
                m_Target = object;
                m_Kind = CursorUse;
            }
            if (!holding)
                return;
        }
    }
    // Doors count only where no action block was hit.
    if (m_Kind != CursorNone)
        return;
    for (CSceneBlock* door : m_Scenes) {
        CSceneObject* object = door->GetObject();
        if (!object || !object->HitTest(point))
            continue;
        m_Target = object;
        m_TargetScene = FindLevelScene(door->GetTargetSceneName());
        m_Kind = m_TargetScene && m_TargetScene->HasFlags(2) ? CursorCloseup : CursorExit;
        return;
    }
}

CSceneObject* CAvailableBlocks::FindHintTarget(const char* item) const
{
    if (m_Owner && m_Owner->IsBusy())
        return nullptr;
    const char* wanted = item ? item : "";
    // A matching action wins over the mini-games even if its object is not found: that null is
    // returned at once.
    for (CActionBlock* block : m_Actions) {
        if (!block->IsIgnoredByHint() && SameName(block->GetActiveObject(), wanted))
            return block->GetObject();
    }
    for (CMinigameBlock* block : m_Minigames) {
        if (block->IsIgnoredByHint() || !block->GetMinigame() || block->GetMinigame()->IsOver())
            continue;
        if (CSceneObject* target = block->GetMinigame()->GetHintTarget(wanted))
            return target;
    }
    return nullptr;
}

bool CAvailableBlocks::HasPendingSolve() const
{
    return std::any_of(m_Minigames.begin(), m_Minigames.end(), [](const CMinigameBlock* block) {
        return block->GetMinigame() && block->GetMinigame()->IsSolvePending();
    });
}

int CAvailableBlocks::Exits(CScene** scenes, CSceneObject** objects, int capacity, bool closeups) const
{
    int written = 0;
    const int count = std::min(capacity, int(m_Scenes.size()));
    for (int i = 0; i < count; ++i) {
        CSceneBlock* door = m_Scenes[size_t(i)];
        CScene* target = FindLevelScene(door->GetTargetSceneName());
        // One missing target voids the whole answer, even when entries were already written to the
        // output.
        if (!target)
            return 0;
        if (target->HasFlags(2) != closeups)
            continue;
        // The callers give exactly one of the two arrays. A door whose object is missing is left
        // out of the object list, so the two lists need not line up.
        if (scenes) {
            scenes[written++] = target;
        } else if (CSceneObject* object = door->GetObject()) {
            objects[written++] = object;
        }
    }
    return written;
}

} // namespace qe::scripts
