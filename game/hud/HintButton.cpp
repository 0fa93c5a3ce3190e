/*
 * Runs the hint button: a press looks for something the player can do, marks it with a glow and,
 * for some targets, starts a wait before the next hint. The state goes from ready through applying
 * and recharging back to ready, and Update drives the timed steps. SetState is the gate: entering
 * the applying state runs ApplyHint, which can refuse and leave the state as it was. The glows
 * live as long as m_TargetObject and m_InventoryObject are set, independently of the state.
 * SetLinks has to supply the services before a press can find anything.
 */
#include "game/hud/HintButton.h"

#include "anim/ClipObject.h"
#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/time/TimeSystem.h"
#include "game/hud/CursorItem.h"
#include "game/hud/HintSearch.h"
#include "game/hud/Hud.h"
#include "game/hud/HudDrawing.h"
#include "game/hud/Inventory.h"
#include "game/hud/ReplicaWindow.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneStack.h"
#include "gui/desktop/CursorManager.h"
#include "qe/objects/SceneObject.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"

#include <vector>

namespace game {

namespace {

// The order matches the indexes GetShownClip returns: 0 ready, 1 ready under the pointer, 2
// applying, 3 recharging.
const char* const kStateClips[4] = {"hint_normal", "hint_normal_over", "hint_normal_apply", "hint_normal_refreshing"};
const char* const kGlowClip = "hint_glow";
enum : int { ClipRefreshing = 3 };
constexpr int32_t kCloseupFlag = 2;
const char16_t* const kNoHintText = u"Can't find hint object!";

void LoadClip(kt::misc::anim::CClip& clip, const char* name)
{
    if (!clip.Load(name, true))
        kt::core::ShowMessageBoxFormat("Error", "Can't load clip '%s'.", name);
}

void Restart(kt::misc::anim::CClip& clip)
{
    clip.Stop();
    clip.Play();
}

// The scene the top close-up lies over.
qe::CScene* SceneBelowTop(CSceneStack& stack)
{
    // The top close-up has index count - 1. With 3 open the one below is index 1; with a single
    // one open the main view lies below it.
    const int count = stack.GetMinisceneCount();
    return count >= 2 ? stack.GetMiniscene(count - 2).GetScene() : stack.GetMainView().GetScene();
}

} // namespace

CHintButton::CHintButton()
{
    for (int i = 0; i < 4; ++i)
        LoadClip(m_Clips[i], kStateClips[i]);
    LoadClip(m_TargetGlow, kGlowClip);
    LoadClip(m_InventoryGlow, kGlowClip);
}

void CHintButton::SetLinks(IPlayServices* services)
{
    m_Services = services;
    // The difficulty is read here and not again in Update, so a later change needs another
    // SetLinks to alter the wait. Without services the normal time applies.
    m_RechargeMs = services && services->GetDifficulty() == DifficultyHard ? kHardRechargeMs : kRechargeMs;
}

void CHintButton::Layout()
{
    const kt::core::CPoint screen = GetLogicalScreenSize();
    for (kt::misc::anim::CClip& clip : m_Clips) {
        const kt::core::CVector2 size = clip.GetSize();
        // Half of the clip's own size is subtracted, so clips of different sizes stay aligned on
        // one point: with a 1024 by 768 screen, a 200 by 200 clip goes to 929, 673.
        clip.SetPosition(kt::core::CVector2(static_cast<float>(screen.X + 5) - size.X / 2.0f,
                                            static_cast<float>(screen.Y + 5) - size.Y / 2.0f));
    }
    m_HitRect = kt::core::CRect(screen.X - 95, screen.Y - 122, 83, 122);
}

void CHintButton::Reset()
{
    SetState(StateReady);
}

void CHintButton::DropGlows()
{
    // The state is left alone: a recharge under way goes on after the glows are gone.
    m_TargetGlow.Stop();
    m_InventoryGlow.Stop();
    m_TargetObject = nullptr;
    m_InventoryObject = nullptr;
}

int CHintButton::GetShownClip() const
{
    switch (m_State) {
    case StateReady:
        return m_Hovered ? 1 : 0;
    case StateApplying:
        return 2;
    case StateRecharging:
        return 3;
    default:
        return 0;
    }
}

void CHintButton::SetClipsVisible(bool visible)
{
    // The children are switched rather than the drawing, because Render draws the shown clip in
    // the hidden state as well.
    for (kt::misc::anim::CClip& clip : m_Clips) {
        for (auto it = clip.ChildrenBegin(); !it.AtEnd(); it.Next())
            it.Current()->SetVisible(visible);
    }
}

void CHintButton::RestartShownClip()
{
    Restart(m_Clips[GetShownClip()]);
}

void CHintButton::SetState(int32_t state)
{
    SetClipsVisible(state != StateHidden);
    // A refusal returns before m_State changes, so the button stays ready and no wait begins. A
    // door takes this way too: its glow is already set, but it costs nothing.
    if (state == StateApplying && !ApplyHint())
        return;
    if (state == StateReady) {
        // Noted before the pointers are cleared, since m_InventoryObject is the sign that the hint
        // opened the inventory and that it has to be hidden again. Other states keep the pointers,
        // so a glow lasts through applying and recharging.
        const bool inventoryGlow = m_InventoryObject != nullptr;
        m_TargetObject = nullptr;
        m_InventoryObject = nullptr;
        if (inventoryGlow && m_Services)
            m_Services->GetInventory().Hide(false);
    }
    m_State = state;
    m_Elapsed = 0;
    RestartShownClip();
}

void CHintButton::SetAvailability(bool visible, bool ready)
{
    // The hidden and recharging states are not entered twice, because SetState zeroes m_Elapsed
    // and a repeated call would start the wait over. Ready is set each time and ends a glow still
    // showing.
    if (!visible) {
        if (m_State != StateHidden)
            SetState(StateHidden);
    } else if (!ready) {
        if (m_State != StateRecharging)
            SetState(StateRecharging);
    } else {
        SetState(StateReady);
    }
}

void CHintButton::Update()
{
    const int delta = kt::core::CTimeSystem::Instance().GetFrameDelta();
    if (m_State == StateApplying) {
        m_Elapsed += delta;
        if (m_Elapsed >= kApplyingMs)
            SetState(StateRecharging);
    } else if (m_State == StateRecharging) {
        m_Elapsed += delta;
        // The refreshing clip follows the share of the wait that has passed: half of m_RechargeMs
        // seeks to half of kRefreshClipMs. The cast to double matters, as whole-number division
        // would give 0 all through the wait.
        if (m_Elapsed < m_RechargeMs)
            m_Clips[ClipRefreshing].Seek(
                static_cast<int>(static_cast<double>(m_Elapsed) / m_RechargeMs * kRefreshClipMs));
        else
            SetState(StateReady);
    }
    m_Clips[GetShownClip()].Update();
    if (m_InventoryObject && m_Services) {
        CInventory& inventory = m_Services->GetInventory();
        // Both tests are needed: an item that was removed and then put back is still the last one
        // removed, yet the hint for it stands.
        if (inventory.GetLastRemovedObject() == m_InventoryObject && !inventory.Contains(m_InventoryObject)) {
            // The item was used: the hint is done.
            DropGlows();
        } else {
            // Asked for again in each update, so the glow follows its cell when the inventory
            // moves.
            m_InventoryGlow.SetPosition(inventory.GetCellScreenPosition(m_HintedCell));
            m_InventoryGlow.Update();
        }
    }
    if (m_TargetObject)
        m_TargetGlow.Update();
}

void CHintButton::Render(kt::graphics::CRenderer& renderer)
{
    m_Clips[GetShownClip()].Draw(renderer);
    if (m_TargetObject)
        m_TargetGlow.Draw(renderer);
    // An item glow whose X is 0 or less is not drawn, though Update goes on moving it and may
    // bring it back.
    if (m_InventoryObject && m_InventoryGlow.GetPosition().X > 0.0f)
        m_InventoryGlow.Draw(renderer);
}

bool CHintButton::OnMouseDown(int x, int y)
{
    if (!m_HitRect.Contains(x, y) || m_State == StateHidden)
        return false;
    if (m_State == StateReady)
        SetState(StateApplying);
    // A press on the button is taken while it is applying or recharging too; it just has no effect
    // then.
    return true;
}

bool CHintButton::OnMouseMove(int x, int y)
{
    // While scripts are busy m_Hovered keeps its last value, and the change is picked up by the
    // first move afterwards.
    if ((m_Services && m_Services->IsScriptBusy()) || m_State == StateHidden)
        return false;
    const bool hovered = m_HitRect.Contains(x, y);
    if (hovered != m_Hovered) {
        m_Hovered = hovered;
        // Only the ready state has a separate clip for hovering; restarting in another state would
        // disturb the clip of a running wait.
        if (m_State == StateReady)
            RestartShownClip();
    }
    if (m_Hovered)
        kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHand);
    return m_Hovered;
}

bool CHintButton::ApplyHint()
{
    if (!m_Services)
        return false;
    // The tutorial may ask for a hint while scripts are busy, so it lifts that bar.
    const bool tutorial = m_Services->GetHud().IsTutorialShown();
    if (!tutorial && m_Services->IsScriptBusy())
        return false;
    // A puzzle on top that is solved and only waits on its pause is ending: the press
    // shows nothing and costs nothing; once it has ended the hint leads on from there.
    if (const qe::CScene* top = m_Services->GetSceneStack().GetTopScene(); top && top->HasPendingSolve())
        return false;
    bool costsRecharge = false;
    qe::CScene* closeup = nullptr;
    qe::CSceneObject* target = FindTarget(costsRecharge, closeup);
    // A close-up with nothing to do closes, whatever was found below it.
    if (closeup)
        m_Services->GetSceneStack().CloseMiniscene(closeup->GetName().GetText());
    if (!target) {
        kt::core::ShowMessage("Can't find hint object!");
        // Message boxes stay off in play: the player reads it where the hero speaks, and
        // the button stays ready.
        m_Services->GetHud().GetReplicaWindow().SayTextRaw(kNoHintText);
        return false;
    }
    // Comes after the close-up has been closed, because MarkTarget places the glow by the view
    // that is on top at that moment.
    MarkTarget(target);
    return costsRecharge;
}

// The search in its order of preference; costsRecharge is set for a target in the
// scene itself (or the tutorial's typewriter), not for a door. closeup is set to the
// close-up on top when the search went on below it.
qe::CSceneObject* CHintButton::FindTarget(bool& costsRecharge, qe::CScene*& closeup)
{
    CSceneStack& stack = m_Services->GetSceneStack();
    CInventory& inventory = m_Services->GetInventory();
    std::vector<qe::CSceneObject*> items;
    // Kept in the inventory's order, so the cell number the search returns can index this list.
    for (uint32_t i = 0; i < inventory.GetCount(); ++i)
        items.push_back(inventory.GetItem(static_cast<int>(i)));
    CHintSearch search(m_Services->GetCursorItem().GetItemName(), items);

    qe::CScene* scene = stack.GetTopScene();
    // At most two passes: the top scene, then the one below it if the top is a close-up. On
    // leaving the loop, scene is the last one searched, and the wider search below starts from it.
    for (int pass = 0; scene && pass < 2; ++pass) {
        const CHintSearch::SSceneHint hint = search.SearchScene(*scene);
        if (hint.Target) {
            // A cell of 0 or more names an inventory item to use on the target, so the item gets a
            // glow as well; a negative one means the target stands alone.
            if (hint.Cell >= 0) {
                m_InventoryObject = items[static_cast<size_t>(hint.Cell)];
                m_HintedCell = hint.Cell;
                inventory.Show(false);
                m_InventoryGlow.SetPosition(inventory.ScrollToCell(hint.Cell));
                Restart(m_InventoryGlow);
            }
            costsRecharge = true;
            return hint.Target;
        }
        if (qe::CSceneObject* door = search.SearchDoors(*scene))
            return door;
        if (pass > 0 || !scene->HasFlags(kCloseupFlag))
            break;
        // Nothing to do in the close-up or behind its doors: look from below it. The
        // close-up closes only once the search is over, since closing it runs its scripts
        // of closing, and the level's busy scripts would hide every target below.
        if (!stack.HasMiniscene())
            break;
        closeup = scene;
        scene = SceneBelowTop(stack);
    }
    // Reached when neither targets nor doors were found. SearchGraph goes first, so the typewriter
    // is offered only when it finds no door.
    if (scene) {
        if (qe::CSceneObject* door = search.SearchGraph(*scene))
            return door;
        if (m_Services->GetHud().IsTutorialShown()) {
            if (qe::CSceneObject* typewriter = scene->FindObject("area_typewriter")) {
                costsRecharge = true;
                return typewriter;
            }
        }
    }
    return nullptr;
}

void CHintButton::MarkTarget(qe::CSceneObject* target)
{
    const kt::core::CVector2 position =
        target->GetType() == qe::CSceneObject::TypeGroup ? kt::core::CVector2() : target->GetPosition();
    m_TargetObject = target;
    m_TargetGlow.SetPosition(m_Services->GetSceneStack().GetTopView().SceneToView(position));
    Restart(m_TargetGlow);
    kt::core::CLog::Instance().Print("game", kt::core::LogInfo, "hint: %s at %.0f, %.0f", target->GetName().GetText(),
                                     m_TargetGlow.GetPosition().X, m_TargetGlow.GetPosition().Y);
    m_Services->PlaySound("hint");
}

void CHintButton::SaveState(qe::CBinaryWriter& writer) const
{
    // The marked objects are not written, only the state and the time spent in it.
    writer.WriteInt32(m_State);
    writer.WriteInt32(m_Elapsed);
}

bool CHintButton::LoadState(qe::CBinaryReader& reader)
{
    int32_t state = reader.ReadInt32();
    int32_t elapsed = reader.ReadInt32();
    // Checked after both reads and before any member is touched, so a failed load leaves the
    // button as it was.
    if (reader.HasFailed())
        return false;
    // Relies on StateReady being the lowest state value and StateHidden the highest. An elapsed
    // time that is too large needs no such check, as the next Update moves on to the following
    // state.
    if (state < StateReady || state > StateHidden)
        state = StateReady;
    if (elapsed < 0)
        elapsed = 0;
    // Set directly and not through SetState, which would zero the elapsed time and, for a saved
    // applying state, run a new hint search during the load.
    m_State = state;
    m_Elapsed = elapsed;
    SetClipsVisible(state != StateHidden);
    return true;
}

} // namespace game
