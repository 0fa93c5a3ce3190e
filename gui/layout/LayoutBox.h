#pragma once
#include "core/math/Vector2.h"
#include "gui/tree/BaseWidget.h"

#include <cstdint>
#include <vector>

namespace kt::gui {

// One box of a widget's layout: either a widget's own box (its size is the widget's size)
// or a plain "vbox", "hbox" or "spacer". A box stacks its child boxes along its main axis
// (left to right, or top to bottom), shares left-over space by flex weights and aligns
// and packs them. Boxes have no coordinates of their own: every widget of a box tree is
// placed in the coordinates of the widget that owns the tree.
class CBaseWidget::CLayoutBox {
public:
    enum EPack : int32_t { PackStart = 0, PackCenter = 1, PackEnd = 2 };
    enum EAlign : int32_t { AlignStretch = 0, AlignStart = 1, AlignCenter = 2, AlignEnd = 3 };

    explicit CLayoutBox(CBaseWidget* widget) : m_Widget(widget) {}
    CLayoutBox(const CLayoutBox&) = delete;
    CLayoutBox& operator=(const CLayoutBox&) = delete;

    // Reads the box keys, then the child elements: boxes, and widgets of registered kinds,
    // which become children of owner.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates, CBaseWidget& owner);

    CBaseWidget* GetWidget() const { return m_Widget; }
    const std::vector<CLayoutBoxPtr>& GetChildren() const { return m_Children; }
    // A widget box reports its widget's size and insets.
    core::CVector2 GetSize() const;
    const core::CVector2& GetMinSize() const { return m_MinSize; }
    uint32_t GetFlex() const { return m_Flex; }
    bool IsHorizontal() const { return m_Horizontal; }
    bool IsAbsolute() const { return m_Absolute; }
    CInsets GetInsets() const;
    // Also the widget's insets for a widget box.
    void SetInsets(float left, float right, float top, float bottom);
    void SetHorizontal(bool horizontal) { m_Horizontal = horizontal; }

    // Never below the minimum size; a widget box resizes its widget.
    void SetSize(float width, float height);
    // The minimum only grows.
    void SetMinSize(float width, float height);
    // Hands the box's size to its children.
    void Distribute();
    // Places the children; a non-root widget box moves its widget to (x, y) first.
    void Place(float x, float y, bool root);
    // Sizes the tree bottom-up to its content.
    void FitToContent();
    void Relayout();
    // What FitToContent would give, changing nothing.
    core::CVector2 ComputePreferredSize() const;
    // Takes the box out of this tree wherever it appears.
    void RemoveBox(const CLayoutBox* box);

private:
    // A child's size and flex, as one step of the layout sees them.
    struct CItem {
        core::CVector2 Size;
        uint32_t Flex;
    };

    float Main(const core::CVector2& v) const { return m_Horizontal ? v.X : v.Y; }
    float Cross(const core::CVector2& v) const { return m_Horizontal ? v.Y : v.X; }
    core::CVector2 FromAxes(float main, float cross) const
    {
        return m_Horizontal ? core::CVector2(main, cross) : core::CVector2(cross, main);
    }
    std::vector<CItem> CurrentItems() const;
    // The size that holds the items inside the insets: along the main axis the fixed
    // extents plus the room that gives every flex item at least its extent when shared
    // out; across, the largest item.
    core::CVector2 ContentSize(const std::vector<CItem>& items) const;
    void ReadKeys(const core::CSettingsGroup& instance);
    void LoadChildren(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates, CBaseWidget& owner);

    CBaseWidget* m_Widget;
    std::vector<CLayoutBoxPtr> m_Children;
    core::CVector2 m_Size;
    core::CVector2 m_MinSize;
    bool m_Horizontal = true;
    bool m_Absolute = false;
    int32_t m_Pack = PackStart;
    int32_t m_Align = AlignStretch;
    uint32_t m_Flex = 0;
    CInsets m_Insets;
};

using CLayoutBox = CBaseWidget::CLayoutBox;
using CLayoutBoxPtr = CBaseWidget::CLayoutBoxPtr;

} // namespace kt::gui
