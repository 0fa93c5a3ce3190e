// The inventory's slides, scrolls and fly-in flights, all on game time.
#include "game/hud/Inventory.h"

#include "core/time/TimeSystem.h"
#include "game/hud/HudDrawing.h"
#include "game/play/PlayServices.h"
#include "qe/objects/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr int kButtonScrollMs = 150;
constexpr int kCellScrollMs = 250;
constexpr int kSlideMs = 500;
constexpr int kSlideDistance = 70; // how far down a hiding strip starts
constexpr float kFlightSpeed = 700.0f; // pixels per second

int Now()
{
    return kt::core::CTimeSystem::Instance().GetTime();
}

} // namespace

// A strip already shown only has its countdown cancelled, and only when pinned. In the other
// states the slide restarts from the current m_PanelY, so showing a strip halfway through hiding
// does not make it jump.
void CInventory::Show(bool pinned)
{
    m_Pinned = pinned;
    if (m_ShowState == Shown) {
        if (pinned)
            m_AutoHide = 0;
        return;
    }
    m_SlideFrom = m_PanelY;
    m_ShowState = Showing;
    m_SlideStart = Now();
    m_SlideEnding = false;
}

// The pin is dropped even when the strip stays up. A locked strip refuses unless force is set, and
// a forced hide that starts the slide also releases the lock.
void CInventory::Hide(bool force)
{
    m_Pinned = false;
    if (m_ShowState == Hidden || m_ShowState == Hiding || (m_Locked && !force))
        return;
    m_ShowState = Hiding;
    m_SlideStart = Now();
    if (force)
        m_Locked = false;
}

void CInventory::SetCaption(const std::u16string* caption)
{
    if (caption)
        m_Caption = *caption;
    else
        m_Caption.reset();
}

// Returns false only while a gap is closing: m_FirstVisible and m_ScrollOffset may still change at
// its end, so the request is parked and Update tries it again each frame. A parked request without
// a target leaves an earlier parked target in place.
bool CInventory::ScrollIntoView(std::optional<int> target)
{
    if (m_Gap.State != 0) {
        if (target)
            m_PendingTarget = target;
        m_PendingScroll = true;
        return false;
    }
    const int first = static_cast<int>(m_FirstVisible);
    if (!target || (*target >= first && *target <= first + kPage - 1)) {
        if (!target && m_Count > kPage) {
            m_AddScroll.StartTime = Now();
            m_AddScroll.StartOffset = m_ScrollOffset;
            m_AddScroll.Cells = static_cast<int>(m_Count) - first - kPage;
            m_AddScroll.Target.reset();
        }
        return true;
    }
    m_AddScroll.StartTime = Now();
    m_AddScroll.StartOffset = m_ScrollOffset;
    m_AddScroll.Target = target;
    // The scroll is the shortest that shows the target. Were kPage 5 and first 2, target 9 gives 9
    // - 4 - 2 = 3, so it becomes the last cell of the page 5 to 9; target 0 gives 2 and becomes
    // the first.
    m_AddScroll.Cells = *target < first ? first - *target : *target - (kPage - 1) - first;
    return true;
}

// Returns where an off-page cell will stand once the scroll is over, not where it is now: an
// earlier cell ends in slot 0, a later one in slot kPage - 1.
kt::core::CVector2 CInventory::ScrollToCell(int index)
{
    const int first = static_cast<int>(m_FirstVisible);
    int slot = 0;
    if (index < first) {
        m_CellScroll.Cells = first - index;
    } else if (index > first + kPage - 1) {
        m_CellScroll.Cells = index - (kPage - 1) - first;
        slot = kPage - 1;
    }
    if (index < first || index > first + kPage - 1) {
        m_CellScroll.Target = index;
        m_CellScroll.StartOffset = m_ScrollOffset;
        m_CellScroll.StartTime = Now();
    }
    return kt::core::CVector2(static_cast<float>(m_Origin.X + (slot + 1) * kCellStep + 45),
                              static_cast<float>(m_Origin.Y + 45));
}

// Aims at the object's slot on the page. A cell before the page is aimed at the first slot; one
// past the page, or an object with no cell, at the point 550 right of m_LeftRect.X.
kt::core::CVector2 CInventory::GetSlotTarget(const qe::CSceneObject* object) const
{
    const int first = static_cast<int>(m_FirstVisible);
    int x = m_LeftRect.X + 550;
    const int index = FindCell(object);
    if (index >= 0 && index <= first)
        x = m_LeftRect.X + kCellStep;
    else if (index > first && index <= first + kPage - 1)
        x = m_LeftRect.X + (index - first + 1) * kCellStep;
    return kt::core::CVector2(static_cast<float>(x), static_cast<float>(m_Origin.Y + 45));
}

kt::core::CVector2 CInventory::GetCellScreenPosition(int index) const
{
    const int first = static_cast<int>(m_FirstVisible);
    if (index < first || index > first + kPage - 1 || index >= kCells)
        return kt::core::CVector2(-1.0f, -1.0f);
    const SCell& cell = m_Cells[index];
    return kt::core::CVector2(static_cast<float>(m_Origin.X + cell.SlotX + 45 + m_ScrollOffset),
                              static_cast<float>(m_Origin.Y + m_PanelY + cell.SlotY + 45));
}

// An item removed while the add scroll ran shortened the row the scroll was aimed at:
// the page steps back so that it ends at the last item.
void CInventory::KeepLastPageFull()
{
    const uint32_t page = kPage;
    // The count is compared first because both values are unsigned: 3 - 5 would wrap to a huge
    // number. With 9 items and a page of 5 lastFirst is 4, so a page left at 5 moves back to 4.
    const uint32_t lastFirst = m_Count > page ? m_Count - page : 0;
    if (m_FirstVisible <= lastFirst)
        return;
    m_FirstVisible = lastFirst;
    m_ScrollOffset = -kCellStep * static_cast<int>(lastFirst);
}

void CInventory::UpdateButtonFrames()
{
    if (m_Count < kPage + 1) {
        m_LeftFrame = m_RightFrame = FrameDisabled;
        return;
    }
    m_LeftFrame = m_FirstVisible == 0 ? FrameDisabled : FrameNormal;
    m_RightFrame = m_Count - m_FirstVisible == kPage ? FrameDisabled : FrameNormal;
}

void CInventory::Update()
{
    const int now = Now();
    const int delta = kt::core::CTimeSystem::Instance().GetFrameDelta();
    // Comes before UpdateAnimations, which ends the gap, so a parked scroll starts on the frame
    // after the gap has closed.
    if (m_PendingScroll && ScrollIntoView(m_PendingTarget)) {
        m_PendingScroll = false;
        m_PendingTarget.reset();
    }
    if (m_AutoHide > 0) {
        m_AutoHide -= delta;
        if (m_AutoHide <= 0)
            Hide(false);
    }
    UpdateAnimations(now);
    UpdateSlide(now);
    UpdateFlyIns(delta);
    const float lockX = m_LockRect.X + m_LockRect.Width / 2.0f;
    const float lockY = m_LockRect.Y + m_LockRect.Height / 2.0f - 22.0f + static_cast<float>(m_PanelY);
    for (auto& clip : m_LockClips)
        clip.SetPosition(kt::core::CVector2(lockX, lockY));
    if (m_Locked)
        m_LockClips[1].Update();
    for (uint32_t i = 0; i < m_Count; ++i)
        m_Cells[i].Object->Update();
}

// The button scroll, the gap closing, the cell scroll and the add scroll, in that order.
void CInventory::UpdateAnimations(int now)
{
    if (m_ButtonScroll.State != 0) {
        const int elapsed = now - m_ButtonScroll.StartTime;
        if (elapsed >= kButtonScrollMs) {
            m_ButtonScroll.State = 0;
            m_ScrollOffset = m_ButtonScroll.TargetOffset;
        } else {
            const double eased = std::min(EaseIn(elapsed, kButtonScrollMs), 1.0);
            m_ScrollOffset = m_ButtonScroll.StartOffset +
                             static_cast<int>((m_ButtonScroll.TargetOffset - m_ButtonScroll.StartOffset) * eased);
        }
    }
    if (m_Gap.State != 0) {
        const int elapsed = now - m_Gap.StartTime;
        if (elapsed >= kCellScrollMs) {
            // In state 1 CellX has moved the whole row one kCellStep to the right by now. The same
            // step goes into m_ScrollOffset as Shift returns to 0, so nothing jumps. State 2 ends
            // with each cell at its own place and needs no correction.
            if (m_Gap.State == 1) {
                if (m_ScrollOffset < 0)
                    m_ScrollOffset += kCellStep;
                m_ScrollOffset = std::min(m_ScrollOffset, 0);
                if (m_FirstVisible > 0)
                    --m_FirstVisible;
            }
            m_Gap.State = 0;
            m_Gap.Shift = 0;
            UpdateButtonFrames();
        } else {
            m_Gap.Shift = static_cast<int>(std::min(EaseIn(elapsed, kCellScrollMs), 1.0) * kCellStep);
        }
    }
    // Cells at -1 marks the scroll as idle. This scroll changes m_FirstVisible on its last frame
    // only, so the direction read from it does not flip midway on its account.
    if (m_CellScroll.Cells != -1) {
        const int elapsed = now - m_CellScroll.StartTime;
        const bool later = m_CellScroll.Target > static_cast<int>(m_FirstVisible);
        const int distance = kCellStep * m_CellScroll.Cells;
        if (elapsed >= kCellScrollMs) {
            m_FirstVisible = later ? m_FirstVisible + m_CellScroll.Cells : m_FirstVisible - m_CellScroll.Cells;
            m_ScrollOffset = m_CellScroll.StartOffset + (later ? -distance : distance);
            m_CellScroll.Cells = -1;
            UpdateButtonFrames();
        } else {
            const int moved = static_cast<int>(EaseIn(elapsed, kCellScrollMs) * distance);
            m_ScrollOffset = m_CellScroll.StartOffset + (later ? -moved : moved);
        }
    }
    // The start time is optional, so a scroll begun at game time 0 still counts as running.
    // Without a target the row moves on towards its end.
    if (m_AddScroll.StartTime) {
        const int elapsed = now - *m_AddScroll.StartTime;
        const bool earlier = m_AddScroll.Target && *m_AddScroll.Target < static_cast<int>(m_FirstVisible);
        const int distance = kCellStep * m_AddScroll.Cells;
        if (elapsed >= kCellScrollMs) {
            m_FirstVisible = earlier ? m_FirstVisible - m_AddScroll.Cells : m_FirstVisible + m_AddScroll.Cells;
            m_ScrollOffset = m_AddScroll.StartOffset + (earlier ? distance : -distance);
            m_AddScroll.StartTime.reset();
            m_AddScroll.Target.reset();
            // The page has to be corrected before the button frames are chosen: on a row longer
            // than a page the right button is disabled only when exactly kPage items remain from
            // m_FirstVisible.
            KeepLastPageFull();
            UpdateButtonFrames();
        } else {
            const int moved = static_cast<int>(EaseIn(elapsed, kCellScrollMs) * distance);
            m_ScrollOffset = m_AddScroll.StartOffset + (earlier ? moved : -moved);
        }
    }
}

void CInventory::UpdateSlide(int now)
{
    if (m_ShowState != Hiding && m_ShowState != Showing)
        return;
    const int elapsed = now - m_SlideStart;
    if (elapsed >= kSlideMs || (m_ShowState == Showing && m_SlideEnding)) {
        m_ShowState = m_ShowState == Hiding ? Hidden : Shown;
        m_PanelY = m_ShowState == Hidden ? kHiddenY : kShownY;
        m_SlideEnding = false;
        return;
    }
    const double s = EaseIn(elapsed, kSlideMs);
    if (m_ShowState == Hiding) {
        m_PanelY = kHiddenY - static_cast<int>(kSlideDistance * (1.0 - s));
        return;
    }
    // The travel is kPanelHeight - m_SlideFrom, so a strip that starts closer to the top travels
    // further and can pass kShownY before its time is up. It is held there and m_SlideEnding
    // completes the slide on the next update.
    m_PanelY = m_SlideFrom - static_cast<int>((kPanelHeight - m_SlideFrom) * s);
    if (m_PanelY < kShownY) {
        m_PanelY = kShownY;
        m_SlideEnding = true;
    }
}

void CInventory::UpdateFlyIns(int delta)
{
    const float step = static_cast<float>(delta) / 1000.0f * kFlightSpeed;
    for (SFlyIn& effect : m_Effects) {
        // A landed flight has no object but is still updated until its last particles are gone.
        if (effect.Emitter.GetParticleCount() == 0 && !effect.Object)
            continue;
        effect.Emitter.UpdateFromTimer();
        if (!effect.Object)
            continue;
        // The target is looked up again each frame because the row may scroll during the flight.
        const kt::core::CVector2 target = GetSlotTarget(effect.Object);
        const kt::core::CVector2 way = target - effect.Position;
        const float distance = std::sqrt(way.X * way.X + way.Y * way.Y);
        if (distance < step) {
            const int index = FindCell(effect.Object);
            // The item may have left the row in mid-flight, so its cell is looked up before it is
            // revealed.
            if (index >= 0) {
                m_Cells[index].Hidden = false;
                if (m_Cells[index].CompositeCount)
                    PickCompositePicture(m_Cells[index]);
            }
            effect.Object = nullptr;
            effect.Emitter.SetFlags(effect.Emitter.GetFlags() | kt::misc::ParticleEmissionSuspended);
            effect.Position = target;
        } else {
            effect.Position = effect.Position + way * (step / distance);
        }
        effect.Emitter.MoveTo(effect.Position);
    }
}

} // namespace game
