#pragma once
#include "gui/tree/BaseWidget.h"

namespace kt::gui {

// A widget inside a window: it has a parent, a layer among its siblings, an event mask,
// anchors to its parent's edges and a focused state. Events and focus requests climb
// the parent chain to the window.
class CWidget : public CBaseWidget {
public:
    CWidget(const core::CNameString88& id, uint32_t layer, uint32_t eventMask);

    // The parent's position plus the own one.
    core::CVector2 GetGlobalPosition(bool includeWindows) const override;
    void SetFocusedWidget(CWidget* widget) override;
    void OnEvent(const char* name, CWidget* sender) override;
    // The base keys, then "layer".
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;

    virtual void SetParent(CBaseWidget* parent);
    virtual void ClearParent();
    virtual void SetFocused(bool focused);
    // Follows the parent's new size by the anchors; the arguments are its old size.
    virtual void OnParentResized(float oldParentWidth, float oldParentHeight);

    // Asks the parent to re-sort its children.
    void SetLayer(uint32_t layer);
    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetEventMask() const { return m_EventMask; }
    // This widget's mask with those of its whole subtree.
    uint32_t GetSubtreeEventMask() const;
    void SetAnchors(uint32_t anchors) { m_Anchors = anchors; }
    uint32_t GetAnchors() const { return m_Anchors; }
    bool IsFocused() const { return m_Focused; }

protected:
    uint32_t m_Layer;
    uint32_t m_EventMask;
    uint32_t m_Anchors = AnchorLeft | AnchorTop;
    bool m_Focused = false;
};

} // namespace kt::gui
