/*
 * Carries mini-games from the factory's callback to their deletion once their blocks are done.
 * m_Created owns them, while m_Active holds plain pointers into it for those of the scene on view,
 * so a mini-game has to leave m_Active before it is destroyed. A scene change rebuilds the active
 * list; frames and pointer events walk it by index. Where a walk compares m_Generation with the
 * value it started from, a change of the list made inside a callback ends that walk. Finished
 * mini-games are swept after such a walk, not during it.
 */
#include "game/minigames/MinigameHost.h"

#include "core/diag/Log.h"
#include "game/minigames/Minigame.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/scripts/Blocks.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"

#include <algorithm>

namespace game {

CMinigameHost::CMinigameHost()
{
    ReceiveNewMinigames();
}

void CMinigameHost::ReceiveNewMinigames()
{
    // The factory keeps a plain pointer to this host, so the host has to unhook itself before it
    // goes, as the destructor does.
    qe::CMinigameFactory::Instance().SetCreatedCallback(&CMinigameHost::OnCreated, this);
}

CMinigameHost::~CMinigameHost()
{
    Clear();
    qe::CMinigameFactory& factory = qe::CMinigameFactory::Instance();
    // Another host may have registered since; clearing the callback then would cut that host off
    // from its mini-games.
    if (factory.GetCreatedCallbackUserData() == this)
        factory.SetCreatedCallback(nullptr, nullptr);
}

void CMinigameHost::OnCreated(const char* name, qe::CMinigameBase* minigame, void* host)
{
    (void)name;
    static_cast<CMinigameHost*>(host)->OnMinigameCreated(minigame);
}

void CMinigameHost::Clear()
{
    // Bumped before anything is destroyed, so a walk further up the call stack stops instead of
    // indexing the emptied list.
    ++m_Generation;
    while (!m_Active.empty())
        Retire(m_Active.back());
    // Destroyed only after the loop above, because Retire still calls into the objects.
    m_Created.clear();
    m_Foreign.clear();
}

void CMinigameHost::OnMinigameCreated(qe::CMinigameBase* created)
{
    auto* minigame = dynamic_cast<CMinigame*>(created);
    if (!minigame) {
        kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                         "a mini-game that is not the game's own is kept but never run");
        // Owned through the base class until Clear, and outside m_Created, so it is neither
        // activated nor counted in the saved state.
        m_Foreign.emplace_back(created);
        return;
    }
    // Ownership is taken before the early return: without play services the mini-game simply waits
    // for a scene change to activate it.
    m_Created.emplace_back(minigame);
    IPlayServices* play = minigame->GetPlay();
    if (!play)
        return;
    qe::CSceneView& top = play->GetSceneStack().GetTopView();
    // Its scene may already be on top, in which case no scene change would come to activate it.
    // The null test keeps a mini-game without a scene from matching a view without one.
    if (minigame->GetScene() && top.GetScene() == minigame->GetScene())
        Activate(minigame, &top);
}

void CMinigameHost::Activate(CMinigame* minigame, qe::CSceneView* view)
{
    // A sixth mini-game is passed over without a message; it stays in m_Created and gets another
    // chance at the next change to its scene.
    if (m_Active.size() >= kMaxActive)
        return;
    minigame->LayoutSkipPanel();
    minigame->LoadCloseButton();
    minigame->EngageHud();
    minigame->Activate(view);
    minigame->OnActivated();
    // Added last, so IsActive is still false during the calls above. Adding does not bump
    // m_Generation: an index walk in progress copes with growth and goes on to the new entry.
    m_Active.push_back(minigame);
}

bool CMinigameHost::IsActive(const CMinigame* minigame) const
{
    return std::find(m_Active.begin(), m_Active.end(), minigame) != m_Active.end();
}

void CMinigameHost::Retire(CMinigame* minigame)
{
    if (!IsActive(minigame))
        return;
    minigame->Deactivate();
    minigame->ReleaseHud();
    m_Active.erase(std::find(m_Active.begin(), m_Active.end(), minigame));
}

void CMinigameHost::Update()
{
    const uint32_t generation = m_Generation;
    for (size_t i = 0; i < m_Active.size() && generation == m_Generation; ++i)
        m_Active[i]->Update();
    DeleteFinished();
}

void CMinigameHost::Render(kt::graphics::CRenderer& renderer)
{
    // Each mini-game's panel and button are drawn over its own picture, and later entries over
    // earlier ones. This walk holds iterators without a generation check, so drawing must not
    // change the active list.
    for (CMinigame* minigame : m_Active) {
        minigame->Render(renderer);
        if (minigame->HasSkipTime())
            minigame->DrawSkipPanel(renderer);
        if (minigame->GetPreviousScene())
            minigame->DrawCloseButton(renderer);
    }
}

bool CMinigameHost::OnMouseDown(const kt::core::CPoint& point)
{
    // The buttons of the whole active list are tried before any mini-game sees the click, so a
    // later entry's close button wins over an earlier entry's playfield. They are tested in screen
    // coordinates, the mini-games in scene coordinates.
    for (size_t i = 0; i < m_Active.size(); ++i) {
        CMinigame* minigame = m_Active[i];
        if (minigame->IsSkipReady() && minigame->HitSkipButton(point)) {
            minigame->PressSkip();
            return true;
        }
        if (minigame->IsCloseEnabled() && minigame->GetCloseRect().Contains(point.X, point.Y)) {
            minigame->SetCloseButtonFrame(1);
            minigame->ReleaseHud();
            // Leaving the scene can rebuild m_Active, and this loop does not check the generation,
            // so it must return at once.
            minigame->GoToPreviousScene();
            return true;
        }
    }
    bool handled = false;
    // A mini-game that leaves its scene changes the active list: the walk ends there.
    const uint32_t generation = m_Generation;
    for (size_t i = 0; i < m_Active.size() && generation == m_Generation && !handled; ++i) {
        CMinigame* minigame = m_Active[i];
        handled = minigame->TakesInput() && minigame->OnMouseDown(minigame->ScreenToScene(point));
    }
    DeleteFinished();
    return handled;
}

bool CMinigameHost::OnMouseMove(const kt::core::CPoint& point)
{
    bool handled = false;
    const uint32_t generation = m_Generation;
    for (size_t i = 0; i < m_Active.size() && generation == m_Generation && !handled; ++i) {
        CMinigame* minigame = m_Active[i];
        // Frame 2 shows while the pointer is over the button and frame 1 otherwise. Here button
        // and playfield are tried together for each entry, so an earlier mini-game that takes the
        // move keeps it from a later one's button.
        if (minigame->IsCloseEnabled()) {
            if (minigame->GetCloseRect().Contains(point.X, point.Y)) {
                minigame->SetCloseButtonFrame(2);
                return true;
            }
            minigame->SetCloseButtonFrame(1);
        }
        handled = minigame->TakesInput() && minigame->OnMouseMove(minigame->ScreenToScene(point));
    }
    DeleteFinished();
    return handled;
}

bool CMinigameHost::OnMouseUp(const kt::core::CPoint& point)
{
    const uint32_t generation = m_Generation;
    for (size_t i = 0; i < m_Active.size() && generation == m_Generation; ++i) {
        CMinigame* minigame = m_Active[i];
        if (minigame->TakesInput() && minigame->OnMouseUp(minigame->ScreenToScene(point)))
            return true;
    }
    // No sweep happens on release; a mini-game finished by it is deleted by the next Update or
    // another call that sweeps.
    return false;
}

void CMinigameHost::OnSceneChanged(qe::CSceneView& view)
{
    ++m_Generation;
    // Copied: a mini-game may react to being left by changing the stack again.
    const std::vector<CMinigame*> leaving = m_Active;
    // Emptied before the callbacks below, so a nested scene change does not deactivate the same
    // mini-games a second time.
    m_Active.clear();
    for (CMinigame* minigame : leaving) {
        // Only a shown puzzle runs its pause: a skip or a solve left in it ends now,
        // whatever closed the puzzle, or it would never be reported solved.
        minigame->FinishPending();
        minigame->Deactivate();
        minigame->ReleaseHud();
    }
    const qe::CScene* scene = view.GetScene();
    if (!scene)
        return;
    // Walked in creation order: if six belong to this scene, the five oldest become active.
    for (const std::unique_ptr<CMinigame>& minigame : m_Created) {
        if (minigame->GetScene() == scene)
            Activate(minigame.get(), &view);
    }
}

void CMinigameHost::DeleteFinished()
{
    for (const std::unique_ptr<CMinigame>& minigame : m_Created) {
        if (minigame->IsBlockDone()) {
            // Its block, loaded solved, is done at the loaded game's first update: the
            // puzzle's skip leaves its pictures as a solve ends them.
            minigame->ResumePending();
            // Only removing an active entry disturbs a walk over m_Active, so finishing an
            // inactive mini-game leaves the generation alone.
            if (IsActive(minigame.get()))
                ++m_Generation;
            Retire(minigame.get());
        }
    }
    // Erased in a second step because erasing inside the loop would invalidate its iterators. The
    // remaining mini-games keep their order.
    m_Created.erase(std::remove_if(m_Created.begin(), m_Created.end(),
                                   [](const std::unique_ptr<CMinigame>& minigame) { return minigame->IsBlockDone(); }),
                    m_Created.end());
}

bool CMinigameHost::IsActiveScene(const qe::CScene* scene) const
{
    return scene && std::any_of(m_Active.begin(), m_Active.end(),
                                [scene](const CMinigame* minigame) { return minigame->GetScene() == scene; });
}

bool CMinigameHost::IsActiveOnTopScene() const
{
    for (const CMinigame* minigame : m_Active) {
        IPlayServices* play = minigame->GetPlay();
        // The top scene alone is not enough: a mini-game on a full scene, with no miniscene open,
        // does not count.
        if (play && play->GetSceneStack().HasMiniscene() &&
            play->GetSceneStack().GetTopView().GetScene() == minigame->GetScene())
            return true;
    }
    return false;
}

bool CMinigameHost::HasSkippableMinigameShown() const
{
    return GetShownSkipPanelFrame().has_value();
}

std::optional<kt::core::CRect> CMinigameHost::GetShownSkipPanelFrame() const
{
    const auto shown = std::find_if(m_Active.begin(), m_Active.end(),
                                    [](const CMinigame* minigame) { return minigame->HasFullScreenSkipPanel(); });
    if (shown == m_Active.end())
        return std::nullopt;
    return (*shown)->GetSkipPanel().GetFrameRect();
}

void CMinigameHost::SaveState(qe::CBinaryWriter& writer) const
{
    // Whatever fits the buffer must still fit the room the file reserves for this block.
    const uint32_t capacity = writer.GetCapacity();
    // With 1000 bytes written and a capacity of 20000, the limit becomes 16844. With 10000 written
    // it would be 25844, past the buffer's end, so the capacity stays as it is.
    const uint32_t limit = writer.GetLength() + kStateSize;
    if (limit < capacity)
        writer.SetCapacity(limit);
    writer.WriteInt32(static_cast<int32_t>(m_Created.size()));
    for (const std::unique_ptr<CMinigame>& minigame : m_Created) {
        // The guid goes first because LoadState finds the owner by it, not by position, before
        // letting it read its state.
        writer.WriteInt64(static_cast<int64_t>(minigame->GetBlockGuid()));
        minigame->SaveState(writer);
    }
    writer.SetCapacity(capacity);
    if (writer.HasFailed())
        kt::core::CLog::Instance().Print("minigame", kt::core::LogError,
                                         "the mini-games' state does not fit the %u bytes the save keeps for it",
                                         kStateSize);
}

bool CMinigameHost::LoadState(qe::CBinaryReader& reader)
{
    // A mini-game the block does not hold was opened by the scripts after the snapshot
    // (a level's first save is taken before its scripts first run): it stays as its Init
    // left it, not yet started. More mini-games than were made, or one named twice, is
    // a block of some other state.
    const int32_t count = reader.ReadInt32();
    if (reader.HasFailed() || count < 0 || static_cast<size_t>(count) > m_Created.size())
        return false;
    std::vector<const CMinigame*> loaded;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t guid = static_cast<uint64_t>(reader.ReadInt64());
        if (reader.HasFailed())
            return false;
        const auto found = std::find_if(m_Created.begin(), m_Created.end(),
                                        [guid](const std::unique_ptr<CMinigame>& m) { return m->GetBlockGuid() == guid; });
        if (found == m_Created.end() || std::find(loaded.begin(), loaded.end(), found->get()) != loaded.end())
            return false;
        loaded.push_back(found->get());
        // Nothing is rolled back on failure: mini-games read before this one keep their loaded
        // state.
        if (!(*found)->LoadState(reader) || reader.HasFailed())
            return false;
    }
    for (const std::unique_ptr<CMinigame>& minigame : m_Created) {
        const qe::scripts::CMinigameBlock* block = minigame->GetBlock();
        // This looks at the block's own state, so the scripts' blocks must already be restored
        // when LoadState runs.
        if (block && block->IsSolved() && !block->IsDone())
            minigame->MarkSolvedInSave();
    }
    return true;
}

} // namespace game
