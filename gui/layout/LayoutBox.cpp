/*
 * Sizes and places a tree of boxes in two passes. Relayout first runs FitToContent, which works
 * from the leaves up and sets box sizes through SetSize, then Place, which walks down and turns
 * those sizes into widget positions. In a plain box SetSize leads on to Distribute, which resizes
 * the children in turn; in a widget box it goes to the widget. ComputePreferredSize does the same
 * sums recursively without touching a box. Absolute children take no part in the sums, the sharing
 * or the placing.
 */
#include "gui/layout/LayoutBox.h"

#include <algorithm>

namespace kt::gui {
namespace {

// Where the free space puts a run or an item: none of it before (0), half (0.5), all (1).
float PackShare(int32_t pack)
{
    return pack == CLayoutBox::PackCenter ? 0.5f : pack == CLayoutBox::PackEnd ? 1.0f : 0.0f;
}

float AlignShare(int32_t align)
{
    // Stretch counts as 0 like start, since a stretched item already fills the cross axis.
    return align == CLayoutBox::AlignCenter ? 0.5f : align == CLayoutBox::AlignEnd ? 1.0f : 0.0f;
}

core::CVector2 RaisedTo(const core::CVector2& v, const core::CVector2& floor)
{
    return {std::max(v.X, floor.X), std::max(v.Y, floor.Y)};
}

bool SameSize(const core::CVector2& a, const core::CVector2& b)
{
    // Exact comparison is enough here, because RaisedTo returns one of its inputs unchanged on
    // each axis.
    return a.X == b.X && a.Y == b.Y;
}

} // namespace

core::CVector2 CLayoutBox::GetSize() const
{
    return m_Widget ? m_Widget->GetSize() : m_Size;
}

CInsets CLayoutBox::GetInsets() const
{
    return m_Widget ? m_Widget->GetInsets() : m_Insets;
}

void CLayoutBox::SetInsets(float left, float right, float top, float bottom)
{
    // The box keeps its own copy, but GetInsets answers from the widget when there is one.
    m_Insets = CInsets{left, right, top, bottom};
    if (m_Widget)
        m_Widget->SetInsets(left, right, top, bottom);
}

void CLayoutBox::SetSize(float width, float height)
{
    m_Size = core::CVector2(std::max(width, m_MinSize.X), std::max(height, m_MinSize.Y));
    if (m_Widget) {
        m_Widget->SetSize(m_Size.X, m_Size.Y);
        // Read back because the widget has the last word on its size.
        m_Size = m_Widget->GetSize();
    } else {
        Distribute();
    }
}

void CLayoutBox::SetMinSize(float width, float height)
{
    // Raised per axis: a minimum of 50 x 20 given 30 x 40 becomes 50 x 40.
    m_MinSize = RaisedTo(m_MinSize, core::CVector2(width, height));
    const core::CVector2 size = GetSize();
    const core::CVector2 raised = RaisedTo(size, m_MinSize);
    if (!SameSize(raised, size))
        SetSize(raised.X, raised.Y);
}

std::vector<CLayoutBox::CItem> CLayoutBox::CurrentItems() const
{
    std::vector<CItem> items;
    for (const CLayoutBoxPtr& child : m_Children) {
        if (!child->m_Absolute)
            items.push_back(CItem{child->GetSize(), child->m_Flex});
    }
    return items;
}

void CLayoutBox::Distribute()
{
    float sumFixed = 0.0f;
    uint32_t sumFlex = 0;
    // The totals must be complete before the first child is resized, as the shares depend on them.
    for (const CItem& item : CurrentItems()) {
        if (item.Flex == 0)
            sumFixed += Main(item.Size);
        sumFlex += item.Flex;
    }
    const core::CVector2 size = GetSize();
    const CInsets insets = GetInsets();
    const core::CVector2 avail(size.X - insets.Left - insets.Right, size.Y - insets.Top - insets.Bottom);
    for (const CLayoutBoxPtr& child : m_Children) {
        if (child->m_Absolute)
            continue;
        const core::CVector2 childSize = child->GetSize();
        if (child->m_Flex > 0) {
            // With 300 available, 60 taken by fixed children and weights 1 and 2, the flex
            // children get 80 and 160. sumFlex cannot be 0 here, since this child's own weight is
            // in it. A share below the child's minimum is raised by SetSize.
            const float main = (Main(avail) - sumFixed) * static_cast<float>(child->m_Flex) / static_cast<float>(sumFlex);
            const float cross = m_Align == AlignStretch ? Cross(avail) : Cross(childSize);
            const core::CVector2 s = FromAxes(main, cross);
            child->SetSize(s.X, s.Y);
        } else if (m_Align == AlignStretch) {
            // A fixed child keeps its main extent and is stretched across only.
            const core::CVector2 s = FromAxes(Main(childSize), Cross(avail));
            child->SetSize(s.X, s.Y);
        }
    }
}

void CLayoutBox::Place(float x, float y, bool root)
{
    if (m_Widget && !root) {
        m_Widget->SetPosition(x, y);
        // What lies inside a widget box is placed relative to that widget, so the offset restarts
        // at 0. A plain box hands its own x and y on to its children.
        x = y = 0.0f;
    }
    core::CVector2 sum;
    for (const CItem& item : CurrentItems())
        sum += item.Size;
    const core::CVector2 size = GetSize();
    const CInsets insets = GetInsets();
    const core::CVector2 avail(size.X - insets.Left - insets.Right, size.Y - insets.Top - insets.Bottom);
    float cx = x + insets.Left;
    float cy = y + insets.Top;
    // Packing moves the run as a whole: 200 available and 120 used, centred, shifts it by 40.
    // Where flex children have taken up the free space, there is nothing left to shift.
    const float pack = PackShare(m_Pack);
    if (m_Horizontal)
        cx += (avail.X - sum.X) * pack;
    else
        cy += (avail.Y - sum.Y) * pack;
    // Alignment, in contrast, is worked out per child from its own cross extent.
    const float align = AlignShare(m_Align);
    for (const CLayoutBoxPtr& child : m_Children) {
        if (child->m_Absolute)
            continue;
        const core::CVector2 childSize = child->GetSize();
        float px = cx;
        float py = cy;
        if (m_Horizontal)
            py += (avail.Y - childSize.Y) * align;
        else
            px += (avail.X - childSize.X) * align;
        child->Place(px, py, false);
        if (m_Horizontal)
            cx += childSize.X;
        else
            cy += childSize.Y;
    }
}

core::CVector2 CLayoutBox::ContentSize(const std::vector<CItem>& items) const
{
    float sumFixed = 0.0f;
    uint32_t sumFlex = 0;
    float maxCross = 0.0f;
    for (const CItem& item : items) {
        if (item.Flex == 0)
            sumFixed += Main(item.Size);
        sumFlex += item.Flex;
        maxCross = std::max(maxCross, Cross(item.Size));
    }
    float needFlex = 0.0f;
    for (const CItem& item : items) {
        // Finds the total at which the neediest flex item still gets its extent. Extents 50 and 60
        // with weights 1 and 2 need 150 and 90, so 150 is used, and Distribute then hands out 50
        // and 100.
        if (item.Flex > 0)
            needFlex = std::max(needFlex, Main(item.Size) * static_cast<float>(sumFlex) / static_cast<float>(item.Flex));
    }
    const CInsets insets = GetInsets();
    const core::CVector2 content = FromAxes(needFlex + sumFixed, maxCross);
    return {insets.Left + insets.Right + content.X, insets.Top + insets.Bottom + content.Y};
}

void CLayoutBox::FitToContent()
{
    // Children come first, since the items read below are their sizes after fitting. Absolute
    // children are fitted too, although they do not count as items.
    for (const CLayoutBoxPtr& child : m_Children)
        child->FitToContent();
    const std::vector<CItem> items = CurrentItems();
    if (items.empty()) {
        // A plain box without items, such as a spacer, keeps the size it has.
        if (!m_Widget)
            return;
        const core::CVector2 size = GetSize();
        // A widget without items only grows here; one larger than its preferred size stays as it
        // is.
        const core::CVector2 fitted = RaisedTo(size, m_Widget->GetPreferredSize());
        if (!SameSize(fitted, size))
            SetSize(fitted.X, fitted.Y);
        return;
    }
    core::CVector2 fitted = ContentSize(items);
    if (m_Widget)
        fitted = RaisedTo(fitted, m_Widget->GetPreferredSize());
    // Called even when the size is unchanged, because in a plain box this is what shares the room
    // out among the freshly fitted children. Unlike a leaf, a box with items can also shrink.
    SetSize(fitted.X, fitted.Y);
}

void CLayoutBox::Relayout()
{
    FitToContent();
    // As root, the box leaves its own widget where it is and moves only what is inside.
    Place(0.0f, 0.0f, true);
}

core::CVector2 CLayoutBox::ComputePreferredSize() const
{
    std::vector<CItem> items;
    for (const CLayoutBoxPtr& child : m_Children) {
        // Recursion stands in for the children's current sizes, which may be out of date before a
        // fit.
        if (!child->m_Absolute)
            items.push_back(CItem{child->ComputePreferredSize(), child->m_Flex});
    }
    if (items.empty()) {
        if (!m_Widget)
            return core::CVector2();
        return RaisedTo(RaisedTo(GetSize(), m_Widget->GetPreferredSize()), m_MinSize);
    }
    core::CVector2 preferred = ContentSize(items);
    if (m_Widget)
        preferred = RaisedTo(preferred, m_Widget->GetPreferredSize());
    // The minimum is applied by hand, as SetSize, which normally does it, is not called here.
    return RaisedTo(preferred, m_MinSize);
}

void CLayoutBox::RemoveBox(const CLayoutBox* box)
{
    // Matches by address and never dereferences box.
    m_Children.erase(std::remove_if(m_Children.begin(), m_Children.end(),
                                    [box](const CLayoutBoxPtr& child) { return child.get() == box; }),
                     m_Children.end());
    // Searches the children that remain; the removed box's own subtree is not entered.
    for (const CLayoutBoxPtr& child : m_Children)
        child->RemoveBox(box);
}

} // namespace kt::gui
