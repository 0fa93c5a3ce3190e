#pragma once
#include "core/strings/NameString.h"
#include "core/time/TimerHandle.h"
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace kt::graphics {
class CImage;
}

namespace kt::gui {

class CImageWidget;
class CLabelWidget;

// The push button: one picture strip with up to four state pictures (normal, over,
// pressed, disabled) that cross-fade into each other, an optional label with a colour
// per state, sounds, an optional per-pixel hit test and the events "overed",
// "lost_over" and "pressed". It keeps receiving moves and the release after the
// pointer has left it.
class CButtonWidget : public CWidget {
public:
    enum EState : int { StateNormal = 0, StateOver = 1, StatePressed = 2, StateDisabled = 3 };

    CButtonWidget();
    // The picture strip is cut into the state pictures; the label becomes a child.
    CButtonWidget(graphics::CImage* picture, const boost::intrusive_ptr<CLabelWidget>& label,
                  const core::CNameString88& id, uint32_t layer, uint32_t eventMask);
    ~CButtonWidget() override;

    void SetText(const std::u16string& text);
    std::u16string GetText() const;
    void SetStateColor(int state, const core::CColor& color);
    void SetDisabled(bool disabled);
    int GetState() const { return m_State; }
    // Shows the two state pictures the cross-fade runs between; the upper one on top.
    void ShowStatePair(int upper, int lower);
    // The press sound, then "pressed" to the parent.
    virtual void FireEvent();

    CImageWidget* GetStateImage(int state) const { return m_StateImages[state].get(); }
    CLabelWidget* GetLabel() const { return m_Label.get(); }
    void SetCursorSwitching(bool enabled) { m_CursorSwitching = enabled; }
    void SetUseAlpha(bool useAlpha) { m_UseAlpha = useAlpha; }

    // Keeps the middle part (inside a fixed border) whole tile steps.
    void SetSize(float width, float height) override;
    // The label's, at least one frame of the picture.
    core::CVector2 GetPreferredSize() const override;
    bool OnMouseMove(const core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnDoubleClick(const core::CPoint& point, int modifiers, bool pass) override;
    // Template "button_template" and its keys; instance "text", "disabled", "use_alpha",
    // "enable_cursor_switching"; the base keys.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;
    // With use alpha, a transparent pixel of the normal picture is a miss.
    bool HitTest(const core::CPoint& point) const override;
    // The cross-fade.
    void OnUpdate() override;

private:
    void CreateStateImages(graphics::CImage* picture);
    void SendEvent(const char* name);
    void SetLabelColor(const core::CColor& color);

    int m_State = StateNormal;
    boost::intrusive_ptr<CImageWidget> m_StateImages[4];
    boost::intrusive_ptr<CLabelWidget> m_Label;
    core::CColor m_StateColors[4];
    float m_ImageFadeTime = 0.0f;
    core::CTimerHandle m_FadeTimer;
    int m_UpperState = StateNormal;
    int m_LowerState = StateOver;
    core::CNameString88 m_SoundOnPress;
    core::CNameString88 m_SoundOnOver;
    core::CNameString88 m_SoundOnDisabledPress;
    core::CNameString88 m_StatesMask = "nopd";
    core::CNameString88 m_ImageName;
    int m_TileStepX = 0;
    int m_TileStepY = 0;
    bool m_UseAlpha = false;
    bool m_CursorSwitching = true;
    // One frame of the picture strip, in pixels.
    int m_FrameWidth = 0;
    int m_FrameHeight = 0;
};

} // namespace kt::gui
