/*
 * Runs the corner button as a small state machine: states 1 to 4 have a clip each, and SetState is
 * where one replaces another. The unread and hover flags together choose the state, so a change of
 * either goes back through SetState. A press clears the unread flag, opens the notepad and pushes
 * its HUD mode. Hidden is a state of its own, in which drawing and pointer events are skipped.
 */
#include "game/hud/NotepadButton.h"

#include "anim/ClipObject.h"
#include "anim/Placement.h"
#include "core/diag/MessageBox.h"
#include "game/hud/Hud.h"
#include "game/play/PlayServices.h"
#include "gui/desktop/CursorManager.h"
#include "qe/state/BinaryReader.h"
#include "qe/state/BinaryWriter.h"

namespace game {

namespace {

// By state, 1 to 4.
const char* const kStateClips[] = {"notepad_normal", "notepad_over", "notepad_unread_normal", "notepad_unread_over"};

} // namespace

CNotepadButton::CNotepadButton()
{
    SetState(StateNormal);
}

void CNotepadButton::SetState(int32_t state)
{
    if (state == StateHidden) {
        m_State = state;
        return;
    }
    // Asking for the current state does nothing, so that OnMouseMove can call this on every move
    // without restarting the running clip.
    if (state == m_State || state < StateNormal || state > StateUnreadOver)
        return;
    m_State = state;
    // States count from 1 and the table from 0: StateUnread, 3, takes entry 2,
    // "notepad_unread_normal".
    const char* name = kStateClips[state - 1];
    if (!m_Clip.Load(name, true)) {
        kt::core::ShowMessageBoxFormat("Error", "Can't load clip '%s'.", name);
        return;
    }
    const kt::core::CVector2 size = m_Clip.GetSize();
    // Half the clip's size in from the left and up from 768: a clip of 120 by 150 is put at (60,
    // 693).
    m_Clip.SetPosition(kt::core::CVector2(size.X / 2.0f, 768.0f - size.Y / 2.0f));
    m_Clip.Stop();
    m_Clip.Play();
}

void CNotepadButton::SetVisible(bool visible)
{
    for (auto it = m_Clip.ChildrenBegin(); !it.AtEnd(); it.Next())
        it.Current()->SetVisible(visible);
    SetState(visible ? StateNormal : StateHidden);
}

void CNotepadButton::SetUnread(bool unread)
{
    m_Unread = unread;
    // A hidden button only keeps the flag; once it is shown, the next pointer move brings the look
    // in line with it.
    if (m_State == StateHidden)
        return;
    if (m_Hovered)
        SetState(unread ? StateUnreadOver : StateOver);
    else
        SetState(unread ? StateUnread : StateNormal);
}

kt::core::CVector2 CNotepadButton::GetTargetPoint() const
{
    auto it = m_Clip.ChildrenBegin();
    if (it.AtEnd())
        return m_Clip.GetPosition();
    // The element stands in the clip's own frame unless the clip places its elements
    // itself; notes fly in screen terms.
    const kt::core::CVector2 element = it.Current()->GetPosition();
    if (m_Clip.IsAbsoluteTransform())
        return element;
    return kt::misc::anim::CPlacementTransform::FromClip(m_Clip).TransformPoint(element);
}

void CNotepadButton::Update()
{
    m_Clip.Update();
}

void CNotepadButton::Render(kt::graphics::CRenderer& renderer)
{
    if (m_State != StateHidden)
        m_Clip.Draw(renderer);
}

bool CNotepadButton::OnMouseDown(const kt::core::CPoint& point)
{
    if (m_State == StateHidden || !m_Rect.Contains(point.X, point.Y) || !m_Services)
        return false;
    SetUnread(false);
    CHud& hud = m_Services->GetHud();
    hud.GetNotepad().Open();
    hud.PushMode(CHud::ModeNotepad);
    return true;
}

bool CNotepadButton::OnMouseMove(const kt::core::CPoint& point)
{
    if (m_State == StateHidden)
        return false;
    m_Hovered = m_Rect.Contains(point.X, point.Y);
    if (m_Hovered) {
        SetState(m_Unread ? StateUnreadOver : StateOver);
        kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHand);
        return true;
    }
    SetState(m_Unread ? StateUnread : StateNormal);
    return false;
}

void CNotepadButton::SaveState(qe::CBinaryWriter& writer) const
{
    writer.WriteInt32(m_Unread ? 1 : 0);
    writer.WriteInt32(m_State);
}

bool CNotepadButton::LoadState(qe::CBinaryReader& reader)
{
    // Read as unsigned so that the one test against 1 also refuses negative values: -1 becomes
    // 4294967295.
    const uint32_t unread = static_cast<uint32_t>(reader.ReadInt32());
    const int32_t state = reader.ReadInt32();
    if (reader.HasFailed() || unread > 1 || state < StateNormal || state > StateHidden)
        return false;
    m_Unread = unread == 1;
    // Hiding goes through SetVisible because SetState alone would leave the clip's elements
    // visible.
    if (state == StateHidden)
        SetVisible(false);
    else
        SetState(state);
    return true;
}

} // namespace game
