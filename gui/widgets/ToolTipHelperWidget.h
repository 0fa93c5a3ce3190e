#pragma once
#include "core/strings/LocalizedString.h"
#include "gui/tree/Widget.h"

#include <cstdint>
#include <string>

namespace kt::gui {

class CBaseWindow;

// The invisible child that gives a widget its tool tip. It covers the widget and watches
// the pointer: once the pointer has been inside for more than half a second of game
// time, the topmost window shows the text in its bubble 30 pixels below the pointer;
// when the pointer leaves, the bubble goes.
class CToolTipHelperWidget : public CWidget {
public:
    // Game time the pointer must rest inside before the bubble shows, and the bubble's
    // distance below the pointer.
    static constexpr uint32_t kDelay = 500;
    static constexpr int kOffsetY = 30;

    CToolTipHelperWidget();

    // Follows the parent's size on every side.
    void SetParent(CBaseWidget* parent) override;
    // Always false: the move goes on to the other widgets.
    bool OnMouseMove(const core::CPoint& point, int modifiers, bool pass) override;
    void OnUpdate() override;

    void SetText(const std::u16string& text) { m_Text.SetSource(text); }
    const std::u16string& GetText() const { return m_Text.GetText(); }
    void ResetTimer() { m_EnterTime = 0; }
    bool IsShown() const { return m_Shown; }

private:
    bool Inside(const core::CPoint& point) const;
    // The first window up the parent chain.
    CBaseWindow* OwnWindow() const;

    uint32_t m_EnterTime = 0; // 0: not counting
    bool m_Shown = false;
    core::CPoint m_Pointer;
    core::CLocalizedString m_Text;
};

} // namespace kt::gui
