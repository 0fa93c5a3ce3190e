#pragma once
#include "core/math/Color.h"
#include "core/math/Matrix3.h"
#include "core/math/Quad.h"
#include "core/math/Vector2.h"
#include "core/strings/InternedName.h"
#include "core/strings/NameString.h"
#include "gui/tree/RefCountedObj.h"
#include "gui/tree/WidgetFlags.h"
#include "gui/tree/WidgetModifier.h"

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace kt::core {
class CSettingsGroup;
}
namespace kt::graphics {
class CRenderer;
}

namespace kt::gui {

class CWidget;
using CWidgetPtr = boost::intrusive_ptr<CWidget>;

// A pointer event on its way down the tree: its event-mask bit and its arguments
// besides the point.
struct CPointerEvent {
    uint32_t Mask = 0;
    int Button = 0;    // 0 left, 1 right, 2 middle
    int Delta = 0;     // wheel notches
    int Modifiers = 0; // 1 Shift, 2 Control, 4 Alt
    int Value = 0;     // the reserved events' int
    float A = 0.0f;    // the reserved events' floats
    float B = 0.0f;
};

// The root class of the widget tree. It owns its children (front-most first), its
// geometry, colour, flags and insets and its layout box, and gives every virtual
// operation its default: children rendered back to front, updated once per frame, fed
// pointer events in two passes (hit-tested, then to subscribers) and keys by broadcast.
// Main thread only.
class CBaseWidget : public misc::CRefCountedObj {
public:
    class CLayoutBox;
    using CLayoutBoxPtr = boost::shared_ptr<CLayoutBox>;

    explicit CBaseWidget(const core::CNameString88& id = core::CNameString88());
    // Children that outlive this widget are left without a parent.
    ~CBaseWidget() override;
    CBaseWidget(const CBaseWidget&) = delete;
    CBaseWidget& operator=(const CBaseWidget&) = delete;

    virtual void SetPosition(float x, float y);
    // In the coordinates of the containing window; with includeWindows, of the screen.
    virtual core::CVector2 GetGlobalPosition(bool includeWindows) const = 0;
    // Redistributes the layout box; children hear of a size change through their anchors.
    virtual void SetSize(float width, float height);
    virtual core::CVector2 GetPreferredSize() const;
    virtual void SetTransform(const core::CMatrix3& transform);
    virtual void SetColor(const core::CColor& color);
    virtual void SetFocusedWidget(CWidget* widget);
    // An event named by text, sent by a widget on its way up to the window.
    virtual void OnEvent(const char* name, CWidget* sender);
    virtual void RequestChildSort();
    virtual void OnHiddenChanged(bool hidden);
    virtual void OnDisabledChanged(bool disabled);

    // Keys: broadcast to every subscribing child; the base answers false.
    virtual bool OnChar(char16_t character, int modifiers, int keyData, bool pass);
    virtual bool OnKeyDown(int key, int modifiers, int keyData, bool pass);
    virtual bool OnKeyUp(int key, int modifiers, int keyData, bool pass);

    // Pointer events, the point in this widget's coordinates; pass false is the hit-tested
    // delivery, pass true the delivery to subscribers. True: the event was taken.
    virtual bool OnMouseMove(const core::CPoint& point, int modifiers, bool pass);
    virtual bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass);
    virtual bool OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass);
    virtual bool OnDoubleClick(const core::CPoint& point, int modifiers, bool pass);
    virtual bool OnMouseWheel(const core::CPoint& point, int delta, int modifiers, bool pass);
    // Routed like the others; nothing raises them.
    virtual bool OnPointerEvent1(const core::CPoint& point, bool pass);
    virtual bool OnPointerEvent2(const core::CPoint& point, bool pass);
    virtual bool OnPointerEvent3(const core::CPoint& point, int value, bool pass);
    virtual bool OnPointerEvent4(const core::CPoint& point, int value, bool pass);
    virtual bool OnPointerEvent5(const core::CPoint& point, float a, float b, int value, bool pass);
    virtual bool OnPointerEvent6(const core::CPoint& point, float a, float b, int value, bool pass);
    virtual bool OnPointerEvent7(const core::CPoint& point, float a, int value, bool pass);

    // Reads the widget from its element and the templates root, and builds a new root
    // layout box from the element's boxes and child widgets.
    virtual void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates);
    // Inside (0, 0) to the size truncated to whole pixels.
    virtual bool HitTest(const core::CPoint& point) const;
    // Draws the children back to front, inside this widget's render context.
    virtual void Render(graphics::CRenderer& renderer);
    virtual void OnUpdate();

    // The tree.
    // Null and present children are ignored; layer 0 takes the layer of the front-most
    // child below the front layer (1 when none).
    void AddChild(const CWidgetPtr& child);
    CWidgetPtr FindChild(const core::CNameString88& name, bool recursive);
    const CWidget* FindChild(const core::CNameString88& name, bool recursive) const;
    // Closes a child of this widget; it leaves the list at the next tree update.
    bool DetachChild(CWidget* child);
    bool DetachChild(const CWidgetPtr& child);
    // Drops every child at once, and the layout box.
    void RemoveAllChildren();
    // Moves child directly in front of reference, on its layer.
    void PlaceChildInFront(CWidget* child, CWidget* reference);
    void SortChildrenIfNeeded(bool force);
    const std::vector<CWidgetPtr>& GetChildren() const { return m_Children; }
    // The parent of a child widget, the owner of a window; null for neither.
    CBaseWidget* GetParent() const { return m_Parent; }

    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags);
    void AddFlags(uint32_t mask) { SetFlags(m_Flags | mask); }
    void ClearFlags(uint32_t mask) { SetFlags(m_Flags & ~mask); }

    const core::CInternedName& GetId() const { return m_Id; }
    const core::CVector2& GetPosition() const { return m_Position; }
    // Zero while closed, so a closed widget takes no room in layouts.
    const core::CVector2& GetSize() const;
    const core::CMatrix3& GetTransform() const { return m_Transform; }
    const core::CColor& GetColor() const { return m_Color; }
    void SetInsets(float left, float right, float top, float bottom);
    // Zero while closed.
    const CInsets& GetInsets() const;
    const CLayoutBoxPtr& GetLayoutBox() const { return m_LayoutBox; }

    // Fits the layout to its content and places it.
    void UpdateLayout();
    // Places the children again without resizing any.
    void UpdateLayoutPositions();
    // Once per frame: drops closed children and finished modifiers, updates the rest.
    void UpdateTree();
    // Renders this widget inside its parent's render context.
    void RenderWidget(graphics::CRenderer& renderer);

    // Between the parent's coordinates and this widget's, rounded to whole pixels.
    core::CPoint ParentToLocal(const core::CPoint& point) const;
    core::CPoint LocalToParent(const core::CPoint& point) const;
    // The widget's corners in the parent's coordinates.
    core::CQuad GetBounds() const;

    void AddToolTip(const std::u16string& text);
    void AddModifier(const CWidgetModifierPtr& modifier);
    void ClearModifiers() { m_Modifiers.clear(); }

    // Calls this widget's own handler for the event.
    bool DeliverPointer(const CPointerEvent& event, const core::CPoint& point, bool pass);
    // The bodies of the base pointer and key handlers.
    bool DispatchPointer(const CPointerEvent& event, const core::CPoint& point, bool pass);
    void BroadcastKey(uint32_t mask, int key, int modifiers, int keyData);

protected:
    core::CInternedName m_Id;
    core::CVector2 m_Position;
    core::CVector2 m_Size;
    core::CMatrix3 m_Transform;
    core::CColor m_Color;
    uint32_t m_Flags = 0;
    CInsets m_Insets;
    // The parent of a child widget, the owner of a window; not owning.
    CBaseWidget* m_Parent = nullptr;

private:
    void DropClosedChildren();
    void UpdateModifiers();

    std::vector<CWidgetPtr> m_Children;
    CLayoutBoxPtr m_LayoutBox;
    bool m_ResortNeeded = false;
    std::vector<CWidgetModifierPtr> m_Modifiers;
};

} // namespace kt::gui
