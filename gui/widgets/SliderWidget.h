#pragma once
#include "core/strings/NameString.h"
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

namespace kt::graphics {
class CImage;
}

namespace kt::gui {

class CImageWidget;

// A horizontal slider: a track drawn as a nine grid across the widget and a thumb that
// moves along it between the insets. Its value runs from 0 to 1; every change sends
// "value_changed" to the parent.
class CSliderWidget : public CWidget {
public:
    CSliderWidget();
    CSliderWidget(graphics::CImage* track, graphics::CImage* thumb, const core::CNameString88& id, uint32_t layer,
                  uint32_t eventMask);

    // Clamped to 0 .. 1; with notify, "value_changed" (also when the value stays).
    void SetValue(float value, bool notify);
    float GetValue() const { return m_Value; }
    virtual void FireEvent();
    CImageWidget* GetThumb() const { return m_Thumb.get(); }
    CImageWidget* GetTrack() const { return m_Track.get(); }

    // The width asked for, the preferred height.
    void SetSize(float width, float height) override;
    core::CVector2 GetPreferredSize() const override;
    bool OnMouseMove(const core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass) override;
    // Template "slider_template" with "sound", "insets", "slider_image", "thumb_image";
    // instance "value"; the base keys.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;

private:
    void Arrange(graphics::CImage* track, graphics::CImage* thumb);
    void UpdateThumb();
    void SetFromPointer(int x);

    float m_Value = 0.0f;
    boost::intrusive_ptr<CImageWidget> m_Thumb;
    boost::intrusive_ptr<CImageWidget> m_Track;
    bool m_Dragging = false;
    core::CNameString88 m_Sound;
};

} // namespace kt::gui
