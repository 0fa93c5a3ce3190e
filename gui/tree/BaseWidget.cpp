/*
 * Implements the base behaviour of the widget tree: child order, size and flag changes, the frame
 * update and coordinate conversion. AddChild and the sort put higher layers first in m_Children.
 * Closing takes two steps: DetachChild only sets WidgetClosed, which makes size and insets read as
 * zero at once, and the parent's next UpdateTree takes the child out of the list and the layout.
 * Resizing and updating walk copies of the lists, so that children and modifiers may change the
 * originals meanwhile.
 */
#include "gui/tree/BaseWidget.h"

#include "gui/layout/LayoutBox.h"
#include "gui/widgets/ToolTipHelperWidget.h"
#include "gui/tree/Widget.h"

#include <algorithm>
#include <cstring>

namespace kt::gui {
namespace {

const core::CVector2 kZeroSize;
const CInsets kZeroInsets;

// Toward zero, limited to the int range; descriptions can hold any float, NaN included.
int ToPixel(float value)
{
    // NaN is the one value unequal to itself; clamp would let it through, and casting it to int is
    // undefined.
    if (!(value == value))
        return 0;
    // The upper bound is the largest float below 2^31. Written as 2147483647.0f it would round up
    // to 2^31, which does not fit an int.
    return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

// Rounds to the nearest whole number, halves away from zero.
int RoundAway(float value)
{
    // The cast truncates, so half is added away from zero first: 2.5 becomes 3.0 and gives 3, -2.4
    // becomes -2.9 and gives -2.
    return ToPixel(value > 0.0f ? value + 0.5f : value - 0.5f);
}

core::CPoint RoundPoint(const core::CVector2& v)
{
    return {RoundAway(v.X), RoundAway(v.Y)};
}

bool HasId(const CWidget& widget, const core::CNameString88& name)
{
    const core::CInternedName& id = widget.GetId();
    // Equal lengths are checked first, which keeps memcmp within both names.
    return id.GetLength() == name.GetLength() && std::memcmp(id.GetText(), name.GetText(), name.GetLength()) == 0;
}

} // namespace

CBaseWidget::CBaseWidget(const core::CNameString88& id) : m_Id(id) {}

CBaseWidget::~CBaseWidget()
{
    m_Modifiers.clear();
    m_LayoutBox.reset();
    // Someone else may still hold a child; it must not reach back to this widget.
    for (const CWidgetPtr& child : m_Children)
        child->ClearParent();
    m_Children.clear();
}

void CBaseWidget::SetPosition(float x, float y)
{
    m_Position = core::CVector2(x, y);
}

void CBaseWidget::SetSize(float width, float height)
{
    // A copy, since GetSize returns a reference to m_Size, which the next line overwrites.
    const core::CVector2 oldSize = GetSize();
    m_Size = core::CVector2(width, height);
    if (m_LayoutBox) {
        m_LayoutBox->Distribute();
        m_LayoutBox->Place(0.0f, 0.0f, true);
    }
    const core::CVector2& newSize = GetSize();
    // The layout box has run by now even for an unchanged size; only the notice to the children
    // depends on a change. A closed widget reads zero both times, so its children hear nothing.
    if (newSize.X == oldSize.X && newSize.Y == oldSize.Y)
        return;
    const std::vector<CWidgetPtr> children = m_Children;
    for (const CWidgetPtr& child : children)
        child->OnParentResized(oldSize.X, oldSize.Y);
}

core::CVector2 CBaseWidget::GetPreferredSize() const
{
    return core::CVector2();
}

void CBaseWidget::SetTransform(const core::CMatrix3& transform)
{
    m_Transform = transform;
}

void CBaseWidget::SetColor(const core::CColor& color)
{
    m_Color = color;
}

void CBaseWidget::SetFocusedWidget(CWidget* widget) {}

void CBaseWidget::OnEvent(const char* name, CWidget* sender) {}

void CBaseWidget::RequestChildSort()
{
    m_ResortNeeded = true;
}

void CBaseWidget::OnHiddenChanged(bool hidden) {}

void CBaseWidget::OnDisabledChanged(bool disabled) {}

bool CBaseWidget::HitTest(const core::CPoint& point) const
{
    const core::CVector2& size = GetSize();
    // A width of 10.7 truncates to 10 and accepts X from 0 to 9. A closed widget has zero size and
    // is never hit.
    return point.X >= 0 && point.Y >= 0 && point.X < ToPixel(size.X) && point.Y < ToPixel(size.Y);
}

void CBaseWidget::OnUpdate() {}

void CBaseWidget::AddChild(const CWidgetPtr& child)
{
    if (!child || std::find(m_Children.begin(), m_Children.end(), child) != m_Children.end())
        return;
    if (child->GetLayer() == 0) {
        const auto below = std::find_if(m_Children.begin(), m_Children.end(),
                                        [](const CWidgetPtr& c) { return c->GetLayer() != LayerFront; });
        child->SetLayer(below != m_Children.end() ? (*below)->GetLayer() : 1u);
    }
    const uint32_t layer = child->GetLayer();
    // Stops at the first layer not above the new one, so the child lands in front of its equals.
    // With layers 5 and 2 below the front layer, a child of layer 0 takes 5 and goes before the
    // old 5.
    const auto at = std::find_if(m_Children.begin(), m_Children.end(),
                                 [layer](const CWidgetPtr& c) { return c->GetLayer() <= layer; });
    m_Children.insert(at, child);
    child->SetParent(this);
}

CWidgetPtr CBaseWidget::FindChild(const core::CNameString88& name, bool recursive)
{
    // The cast on this selects the const overload; without it the function would call itself.
    return CWidgetPtr(const_cast<CWidget*>(static_cast<const CBaseWidget*>(this)->FindChild(name, recursive)));
}

const CWidget* CBaseWidget::FindChild(const core::CNameString88& name, bool recursive) const
{
    for (const CWidgetPtr& child : m_Children) {
        if (HasId(*child, name))
            return child.get();
    }
    if (!recursive)
        return nullptr;
    // Direct children were all tested first. From here each child's whole subtree is searched
    // before the next child's, so a deep match under the first wins over a shallower one under the
    // second.
    for (const CWidgetPtr& child : m_Children) {
        if (const CWidget* found = static_cast<const CBaseWidget&>(*child).FindChild(name, true))
            return found;
    }
    return nullptr;
}

bool CBaseWidget::DetachChild(CWidget* child)
{
    if (!child || child->GetParent() != this)
        return false;
    child->AddFlags(WidgetClosed);
    return true;
}

bool CBaseWidget::DetachChild(const CWidgetPtr& child)
{
    return DetachChild(child.get());
}

void CBaseWidget::RemoveAllChildren()
{
    for (const CWidgetPtr& child : m_Children)
        child->ClearParent();
    m_Children.clear();
    m_LayoutBox.reset();
}

void CBaseWidget::PlaceChildInFront(CWidget* child, CWidget* reference)
{
    // Without this check the erase below would remove the reference as well, and the child would
    // end up last.
    if (child == reference)
        return;
    const auto isChild = [child](const CWidgetPtr& c) { return c.get() == child; };
    const auto isReference = [reference](const CWidgetPtr& c) { return c.get() == reference; };
    const auto from = std::find_if(m_Children.begin(), m_Children.end(), isChild);
    if (from == m_Children.end() || std::none_of(m_Children.begin(), m_Children.end(), isReference))
        return;
    child->SetLayer(reference->GetLayer());
    // Keeps the child alive while it is out of the list. The reference is searched for again
    // afterwards because erase invalidates iterators.
    const CWidgetPtr keep = *from;
    m_Children.erase(from);
    m_Children.insert(std::find_if(m_Children.begin(), m_Children.end(), isReference), keep);
}

void CBaseWidget::SortChildrenIfNeeded(bool force)
{
    if (!m_ResortNeeded && !force)
        return;
    // Stable, so children on one layer keep the order that AddChild and PlaceChildInFront gave
    // them.
    std::stable_sort(m_Children.begin(), m_Children.end(),
                     [](const CWidgetPtr& a, const CWidgetPtr& b) { return a->GetLayer() > b->GetLayer(); });
    m_ResortNeeded = false;
}

void CBaseWidget::SetFlags(uint32_t flags)
{
    const uint32_t changed = flags ^ m_Flags;
    // The hooks run before m_Flags is stored: GetFlags still answers the old flags there, and the
    // new state is in the argument.
    if (changed & WidgetHidden)
        OnHiddenChanged((flags & WidgetHidden) != 0);
    if (changed & WidgetDisabled)
        OnDisabledChanged((flags & WidgetDisabled) != 0);
    m_Flags = flags;
}

const core::CVector2& CBaseWidget::GetSize() const
{
    return (m_Flags & WidgetClosed) ? kZeroSize : m_Size;
}

void CBaseWidget::SetInsets(float left, float right, float top, float bottom)
{
    m_Insets = CInsets{left, right, top, bottom};
}

const CInsets& CBaseWidget::GetInsets() const
{
    return (m_Flags & WidgetClosed) ? kZeroInsets : m_Insets;
}

void CBaseWidget::UpdateTree()
{
    // Closed children go first so that they get no further update, and sorting comes last to pick
    // up layer changes made in this frame. A disabled widget misses only its own OnUpdate; its
    // modifiers and children still run.
    DropClosedChildren();
    UpdateModifiers();
    const std::vector<CWidgetPtr> children = m_Children;
    for (const CWidgetPtr& child : children)
        child->UpdateTree();
    if (!(m_Flags & WidgetDisabled))
        OnUpdate();
    SortChildrenIfNeeded(false);
}

void CBaseWidget::DropClosedChildren()
{
    // Gathered first, because erasing would invalidate the loop over m_Children. The extra
    // reference also keeps each child alive until its box is removed.
    std::vector<CWidgetPtr> closed;
    for (const CWidgetPtr& child : m_Children) {
        if (child->GetFlags() & WidgetClosed)
            closed.push_back(child);
    }
    for (const CWidgetPtr& child : closed) {
        child->ClearParent();
        if (m_LayoutBox && child->GetLayoutBox())
            m_LayoutBox->RemoveBox(child->GetLayoutBox().get());
        m_Children.erase(std::find(m_Children.begin(), m_Children.end(), child));
    }
}

void CBaseWidget::UpdateModifiers()
{
    // Runs before the updates, so a modifier that finishes in this frame stays listed until the
    // next.
    m_Modifiers.erase(std::remove_if(m_Modifiers.begin(), m_Modifiers.end(),
                                     [](const CWidgetModifierPtr& m) { return m->IsFinished(); }),
                      m_Modifiers.end());
    const std::vector<CWidgetModifierPtr> modifiers = m_Modifiers;
    for (const CWidgetModifierPtr& modifier : modifiers)
        modifier->Update(*this);
}

core::CPoint CBaseWidget::ParentToLocal(const core::CPoint& point) const
{
    // Undoes LocalToParent in reverse order: position first, then transform. Both round, so a
    // round trip may shift: at scale 0.5 and position zero, local 3 gives 1.5, rounded to 2, which
    // comes back as 4.
    const core::CVector2 v = core::CVector2(point) - m_Position;
    return RoundPoint(v.Transformed(m_Transform.Inverted()));
}

core::CPoint CBaseWidget::LocalToParent(const core::CPoint& point) const
{
    return RoundPoint(core::CVector2(point).Transformed(m_Transform) + m_Position);
}

core::CQuad CBaseWidget::GetBounds() const
{
    const core::CVector2& size = GetSize();
    core::CQuad quad(0.0f, 0.0f, size.X, size.Y);
    quad.Transform(m_Transform);
    quad.Offset(m_Position);
    return quad;
}

void CBaseWidget::AddToolTip(const std::u16string& text)
{
    // The carrier is an ordinary child covering the widget at its present size. Each call adds
    // another, as AddChild refuses only the same pointer.
    boost::intrusive_ptr<CToolTipHelperWidget> carrier(new CToolTipHelperWidget());
    carrier->SetText(text);
    carrier->SetPosition(0.0f, 0.0f);
    const core::CVector2& size = GetSize();
    carrier->SetSize(size.X, size.Y);
    AddChild(carrier);
}

void CBaseWidget::AddModifier(const CWidgetModifierPtr& modifier)
{
    // Duplicates are not filtered: a modifier added twice is updated twice per frame.
    if (!modifier)
        return;
    m_Modifiers.push_back(modifier);
    modifier->Attach(*this);
}

} // namespace kt::gui
