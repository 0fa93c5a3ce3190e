#pragma once
#include "gui/tree/BaseWidget.h"

#include <boost/intrusive_ptr.hpp>

namespace kt::gui {

class CBaseWindow;
using CBaseWindowPtr = boost::intrusive_ptr<CBaseWindow>;

// A top-level node of the widget tree: a screen or a dialog. It may have an owner (the
// window it is the modal child of), one open modal child that takes all its input and
// is drawn on top of it, and a focused widget that hears keys first.
class CBaseWindow : public CBaseWidget {
public:
    explicit CBaseWindow(const core::CNameString88& id = core::CNameString88());
    // The modal child, when it outlives this window, is left without an owner.
    ~CBaseWindow() override;

    // Screen coordinates: through the owners' positions.
    core::CVector2 GetGlobalPosition(bool includeWindows) const override;
    // The focused widget is told unless it is disabled or closed.
    void SetFocusedWidget(CWidget* widget) override;
    CWidget* GetFocusedWidget() const { return m_FocusedWidget.get(); }

    // With a modal child, keys go to it alone; otherwise the focused widget hears them
    // first and then every subscriber does.
    bool OnChar(char16_t character, int modifiers, int keyData, bool pass) override;
    bool OnKeyDown(int key, int modifiers, int keyData, bool pass) override;
    bool OnKeyUp(int key, int modifiers, int keyData, bool pass) override;

    // With a modal child, every pointer event goes to it alone, without hit testing.
    bool OnMouseMove(const core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnDoubleClick(const core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseWheel(const core::CPoint& point, int delta, int modifiers, bool pass) override;
    bool OnPointerEvent1(const core::CPoint& point, bool pass) override;
    bool OnPointerEvent2(const core::CPoint& point, bool pass) override;
    bool OnPointerEvent3(const core::CPoint& point, int value, bool pass) override;
    bool OnPointerEvent4(const core::CPoint& point, int value, bool pass) override;
    bool OnPointerEvent5(const core::CPoint& point, float a, float b, int value, bool pass) override;
    bool OnPointerEvent6(const core::CPoint& point, float a, float b, int value, bool pass) override;
    bool OnPointerEvent7(const core::CPoint& point, float a, int value, bool pass) override;

    // The own tree unless hidden, then the modal child on top.
    void Render(graphics::CRenderer& renderer) override;
    // Closes a modal child that carries the closed flag, then updates the one open.
    void OnUpdate() override;

    // Opens window as the modal child, replacing (and hiding) the one open; null is ignored.
    virtual void ShowModal(const CBaseWindowPtr& window);
    // Hides the modal child; when it agrees, the slot empties and it loses its owner.
    virtual void CloseModal();
    // When the window becomes the root or a modal child.
    virtual void OnShow();
    // When it stops being either; false keeps a modal child open.
    virtual bool OnHide();

    CBaseWindowPtr GetModalWindow() const { return m_ModalWindow; }
    // The window this one is the modal child of; null for a root.
    CBaseWindow* GetOwner() const { return static_cast<CBaseWindow*>(m_Parent); }

protected:
    // The event to the modal child alone (swallowed when it takes no input), or the
    // base dispatch without one.
    bool RoutePointer(const CPointerEvent& event, const core::CPoint& point, bool pass);

private:
    // The key to the modal child alone, or to the focused widget and the subscribers.
    bool RouteKey(uint32_t mask, int key, int modifiers, int keyData, bool pass);
    // Keys reach the focused widget while it is in this window's tree and takes input.
    bool FocusTakesKeys() const;

    CBaseWindowPtr m_ModalWindow;
    // Held, so a widget dropped from the tree while focused is never reached freed.
    CWidgetPtr m_FocusedWidget;
};

} // namespace kt::gui
