#pragma once
#include "core/strings/NameString.h"
#include "gui/desktop/BaseWindow.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

namespace kt::graphics {
class CSprite;
}

namespace kt::gui {

class CImageWidget;
class CLabelWidget;

// The templated dialog: built from a "window_template" (a nine-grid background, insets,
// sounds, show and hide effects, the tool-tip look), it plays its sounds when shown and
// hidden, can be dragged on its free area, and shows the tool-tip bubble of its widgets
// above everything it draws.
class CWindow : public CBaseWindow {
public:
    CWindow();
    // The background picture becomes a child covering the window, which takes its size.
    CWindow(const graphics::CSprite& background, const core::CNameString88& id);
    ~CWindow() override;

    void ShowModal(const CBaseWindowPtr& window) override;
    void CloseModal() override;
    // The open sound; the show effect on the first showing only.
    void OnShow() override;
    // The close sound and the hide effect; always agrees.
    bool OnHide() override;

    // Keeps the background's centre a whole number of tile steps.
    void SetSize(float width, float height) override;
    // The background picture's size; none without one.
    core::CVector2 GetPreferredSize() const override;
    bool OnMouseMove(const core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass) override;
    // The template's keys, then the base keys of the instance on top.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer& renderer) override;
    // Fits the tool-tip background to its text, then the base update.
    void OnUpdate() override;

    void SetMoveable(bool moveable) { m_Moveable = moveable; }
    bool IsMoveable() const { return m_Moveable; }
    bool IsDragging() const { return m_Dragging; }

    // Centred below point (window coordinates), kept inside the window.
    void ShowToolTip(const core::CPoint& point, const std::u16string& text);
    void HideToolTip();

    CImageWidget* GetBackground() const { return m_Background.get(); }
    CImageWidget* GetToolTipBackground() const { return m_ToolTipBackground.get(); }
    CLabelWidget* GetToolTipLabel() const { return m_ToolTipLabel.get(); }
    const std::u16string& GetShowEffect() const { return m_ShowEffect; }
    const std::u16string& GetHideEffect() const { return m_HideEffect; }
    const core::CNameString88& GetOpenSound() const { return m_OpenSound; }
    const core::CNameString88& GetCloseSound() const { return m_CloseSound; }

private:
    struct CToolTipInsets {
        int32_t Left = 0;
        int32_t Right = 0;
        int32_t Top = 0;
        int32_t Bottom = 0;
    };

    // Makes picture the background: sized to the window, stretched on every side.
    void AttachBackground(const boost::intrusive_ptr<CImageWidget>& picture);
    // The tool-tip keys of the template, with a label when it names one.
    void LoadToolTip(const core::CSettingsGroup& look, const core::CSettingsGroup& templates);
    // Starts the named effect when one is registered; true when it was.
    bool StartEffect(const std::u16string& name);

    boost::intrusive_ptr<CImageWidget> m_Background;
    boost::intrusive_ptr<CImageWidget> m_ToolTipBackground;
    CToolTipInsets m_ToolTipInsets;
    boost::intrusive_ptr<CLabelWidget> m_ToolTipLabel;
    bool m_Moveable = true;
    bool m_Dragging = false;
    core::CVector2 m_DragAnchor;
    std::u16string m_ShowEffect;
    std::u16string m_HideEffect;
    core::CNameString88 m_OpenSound;
    core::CNameString88 m_CloseSound;
    int32_t m_TileStepX = 0;
    int32_t m_TileStepY = 0;
};

using CWindowPtr = boost::intrusive_ptr<CWindow>;

} // namespace kt::gui
