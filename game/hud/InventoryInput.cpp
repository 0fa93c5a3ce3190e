// The inventory's pointer handling: hover, auto-hide, scroll buttons, the lock and the
// cells.
#include "game/hud/Inventory.h"

#include "core/time/TimeSystem.h"
#include "game/hud/CursorItem.h"
#include "game/hud/HudDrawing.h"
#include "game/play/PlayServices.h"
#include "graphics/Image.h"
#include "gui/desktop/CursorManager.h"
#include "qe/objects/SceneObject.h"

#include <algorithm>

namespace game {

namespace {

constexpr int kAutoHideMs = 1500;
// Spans one page: the fifth cell starts at 550 and ends at 640.
constexpr int kCellsWidth = 650;
constexpr int kCellWidth = 90;

void ShowHand()
{
    kt::gui::CCursorManager::Instance().SetCursor(kt::gui::CCursorManager::CursorHand);
}

} // namespace

bool CInventory::IsScriptBusy() const
{
    return m_Services && m_Services->IsScriptBusy();
}

// The visible cell under a point of the strip, tried from the first visible: false when
// the point lies outside the cells' band or between cells.
bool CInventory::HitCell(const kt::core::CPoint& point, int top, int& index) const
{
    const int x = point.X - m_Origin.X;
    const int y = point.Y - m_Origin.Y;
    // The cell width also serves as the height limit, so at scale 1 the rows from top to 89 count.
    if (y < top || y >= static_cast<int>(kCellWidth * m_Scale) || x < 0 || x >= static_cast<int>(kCellsWidth * m_Scale))
        return false;
    // Near the end of the array fewer than five cells are tried: from first visible 18, just 18
    // and 19.
    const uint32_t end = std::min<uint32_t>(m_FirstVisible + kPage, kCells);
    for (uint32_t i = m_FirstVisible; i < end; ++i) {
        // With offset -220 and first visible 2, cell 2 lies at 330 - 220 = 110 and takes x from
        // 110 to 199. Left edges rise with the index, so a point before this edge lies in a gap
        // and no later cell can match.
        const int left = static_cast<int>((m_Cells[i].SlotX + m_ScrollOffset) * m_Scale);
        if (x < left)
            return false;
        if (x < left + static_cast<int>(kCellWidth * m_Scale)) {
            // The cell found may be empty; callers test its Object themselves.
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool CInventory::OnMouseMove(const kt::core::CPoint& point)
{
    if (IsScriptBusy())
        return false;
    // Cleared on each move that gets this far, so the text disappears as soon as the pointer
    // leaves an item.
    m_Tooltip.clear();
    if (m_ShowState == Shown && m_LockRect.Contains(point.X, point.Y)) {
        ShowHand();
        return true;
    }
    const int width = m_Background ? m_Background->GetWidth() : 0;
    bool over = false;
    // The zone depends on the state. On a 768-high screen the left button's rectangle starts at
    // 673: a shown or hiding strip reacts from 668 down, a hidden one from 738, so the pointer
    // must reach the bottom 30 rows to open it. While the strip is sliding in, over stays false.
    if (m_ShowState == Shown || m_ShowState == Hiding)
        over = kt::core::CRect(m_LeftRect.X - 5, m_LeftRect.Y - 5, width + 10, 170).Contains(point.X, point.Y);
    else if (m_ShowState == Hidden)
        over = kt::core::CRect(m_LeftRect.X - 5, m_LeftRect.Y + 65, width + 10, 100).Contains(point.X, point.Y);
    // A locked strip neither starts the countdown nor opens on hover.
    if (!m_Locked) {
        // The test on m_AutoHide lets the countdown start once; without it, further moves outside
        // would keep setting it back to 1500.
        if (m_ShowState == Shown && !over && m_AutoHide <= 0) {
            if (!m_Pinned)
                m_AutoHide = kAutoHideMs;
            return false;
        }
        if (over) {
            m_AutoHide = 0;
            // Here the strip is hidden or hiding, since over is false during Showing. A slide
            // already on its way in is therefore not started again.
            if (m_ShowState != Shown) {
                Show(false);
                return true;
            }
        }
    }
    int index = 0;
    // HitCell must come before the Object test because it sets the index. Hover starts at row 30
    // but a click at row 0, so the top of a cell can be clicked without showing a tooltip.
    if (over && m_ShowState == Shown && HitCell(point, 30, index) && m_Cells[index].Object) {
        m_Tooltip = GetLabelText(m_Cells[index].Object->GetLabelId());
        m_TooltipPosition = point;
        return true;
    }
    if (m_Count <= kPage) {
        m_LeftFrame = m_RightFrame = FrameDisabled;
        return over;
    }
    const bool reachable = m_ShowState != Hidden;
    m_LeftFrame = m_FirstVisible == 0 ? FrameDisabled : FrameNormal;
    if (reachable && m_LeftRect.Contains(point.X, point.Y)) {
        m_LeftFrame = FrameHover;
        ShowHand();
    }
    const bool flying = std::any_of(m_Effects.begin(), m_Effects.end(), [](const SFlyIn& e) { return e.Object; });
    // Exactly five items from the first visible one means the last page, for example 8 items with
    // first visible 3. While an item flies in, the frame is otherwise left as it was.
    if (m_Count - m_FirstVisible == kPage)
        m_RightFrame = FrameDisabled;
    else if (!flying)
        m_RightFrame = FrameNormal;
    if (reachable && m_RightRect.Contains(point.X, point.Y)) {
        m_RightFrame = FrameHover;
        ShowHand();
    }
    return over;
}

bool CInventory::OnMouseDown(const kt::core::CPoint& point)
{
    // While the strip scrolls to a cell or closes a gap, the cells are moving under the pointer,
    // so the press is not taken.
    if (IsScriptBusy() || m_CellScroll.Cells != -1 || m_Gap.State != 0 || m_ShowState == Hidden)
        return false;
    const int now = kt::core::CTimeSystem::Instance().GetTime();
    const bool onButton = m_LeftRect.Contains(point.X, point.Y) || m_RightRect.Contains(point.X, point.Y);
    // A scroll of the strip runs: a press would start another from a half-way offset and
    // leave the cells out of line for good, so the button takes it without effect.
    if (onButton && (m_ButtonScroll.State != 0 || m_AddScroll.StartTime))
        return true;
    if (m_LeftRect.Contains(point.X, point.Y)) {
        if (m_FirstVisible < 1) {
            m_FirstVisible = 0;
            return true;
        }
        m_LeftFrame = FramePressed;
        m_ButtonScroll.StartTime = now;
        if (m_ScrollOffset < 0) {
            m_ButtonScroll.StartOffset = m_ScrollOffset;
            // Just the target is recorded here, while m_FirstVisible changes at once. From -110
            // the target is 0, which is also the upper limit.
            m_ButtonScroll.TargetOffset = std::min(m_ScrollOffset + kCellStep, 0);
            m_ButtonScroll.State = 1;
            --m_FirstVisible;
        }
        return true;
    }
    if (m_RightRect.Contains(point.X, point.Y)) {
        // At least six items from the first visible one are needed to scroll: 6 items with first
        // visible 1 leave 5, so the press is taken without effect. The casts keep the difference
        // signed.
        if (static_cast<int>(m_Count) - static_cast<int>(m_FirstVisible) < kPage + 1)
            return true;
        m_RightFrame = FramePressed;
        m_ButtonScroll.StartTime = now;
        if (m_ScrollOffset > kLowestOffset) {
            m_ButtonScroll.StartOffset = m_ScrollOffset;
            m_ButtonScroll.TargetOffset = std::max(m_ScrollOffset - kCellStep, kLowestOffset);
            m_ButtonScroll.State = 2;
            ++m_FirstVisible;
        }
        return true;
    }
    if (m_ShowState == Shown && m_LockRect.Contains(point.X, point.Y)) {
        // Toggled before the clip is fetched, because CurrentLockClip chooses by m_Locked: locking
        // plays clip 1, unlocking clip 0.
        m_Locked = !m_Locked;
        CurrentLockClip().Stop();
        CurrentLockClip().Play();
        return true;
    }
    int index = 0;
    if (!HitCell(point, 0, index))
        return false;
    TakeCellItem(index);
    return true;
}

void CInventory::TakeCellItem(int index)
{
    if (!m_CursorItem)
        return;
    const SCell& cell = m_Cells[index];
    // A click on an empty cell, or on the held item's own cell, puts the item back. An item that
    // did not come from the strip stays on the pointer.
    if (!cell.Object || m_CursorItem->GetObject() == cell.Object) {
        if (Contains(m_CursorItem->GetObject()))
            m_CursorItem->Release();
        return;
    }
    // The held strip item is let go before another is taken, so a click on a second item swaps
    // them.
    if (Contains(m_CursorItem->GetObject()))
        m_CursorItem->Release();
    // A group passes its cell's picture along, since for a composite that depends on the count,
    // which the object alone does not tell.
    if (cell.Object->GetType() == qe::CSceneObject::TypeGroup)
        m_CursorItem->Take(cell.Object, cell.Picture, false, 0.0f);
    else
        m_CursorItem->TakeObject(cell.Object, false);
}

} // namespace game
