#pragma once
#include "core/strings/NameString.h"
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

namespace kt::graphics {
class CImage;
}

namespace kt::gui {

class CButtonWidget;
class CImageWidget;

// A vertical or horizontal scroll bar: a track, a thumb and two arrow buttons. The value
// runs from 0 to maximum - page size, and the thumb's length shows the page against the
// maximum. Dragging the thumb, clicking the track (a page), the arrows (a button step)
// and the wheel change it; every change sends "value_changed" to the parent.
class CScrollWidget : public CWidget {
public:
    CScrollWidget();
    CScrollWidget(graphics::CImage* track, graphics::CImage* thumb, graphics::CImage* decrease,
                  graphics::CImage* increase, bool vertical, const core::CNameString88& id, uint32_t layer,
                  uint32_t eventMask);

    // Clamped to 0 .. maximum - page size; always sends "value_changed".
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    // At least 1; the value scales with it (no event) and stays on the track.
    void SetMaximum(float maximum);
    float GetMaximum() const { return m_Maximum; }
    // 1 .. maximum.
    void SetPageSize(float pageSize);
    float GetPageSize() const { return m_PageSize; }
    void SetButtonStep(float step) { m_ButtonStep = step; }
    float GetButtonStep() const { return m_ButtonStep; }
    void SetWheelFactor(float factor) { m_WheelFactor = factor; }
    float GetWheelFactor() const { return m_WheelFactor; }
    bool IsVertical() const { return m_Vertical; }
    // "value_changed" to the parent.
    virtual void FireEvent();

    CButtonWidget* GetThumb() const { return m_Thumb.get(); }
    CButtonWidget* GetDecreaseArrow() const { return m_Decrease.get(); }
    CButtonWidget* GetIncreaseArrow() const { return m_Increase.get(); }
    CImageWidget* GetTrack() const { return m_Track.get(); }

    // The bar keeps its thickness.
    void SetSize(float width, float height) override;
    core::CVector2 GetPreferredSize() const override;
    bool OnMouseMove(const core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnMouseUp(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnMouseWheel(const core::CPoint& point, int delta, int modifiers, bool pass) override;
    // Template "scroll_template"; instance "max_value", "page_size", "value", "mouse_wheel_k",
    // "button_value"; the base keys.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;

private:
    void MakeParts(graphics::CImage* track, graphics::CImage* thumb, graphics::CImage* decrease,
                   graphics::CImage* increase);
    // Places the track, thumb and arrows in the bar's size and adds them.
    void Arrange();
    void SizeThumb();
    void PlaceThumb();
    float TrackLength() const;
    float ThumbLength() const;
    // Along the bar.
    float Along(const core::CVector2& v) const { return m_Vertical ? v.Y : v.X; }
    float Along(const core::CPoint& p) const { return static_cast<float>(m_Vertical ? p.Y : p.X); }

    boost::intrusive_ptr<CButtonWidget> m_Thumb;
    boost::intrusive_ptr<CButtonWidget> m_Decrease;
    boost::intrusive_ptr<CButtonWidget> m_Increase;
    boost::intrusive_ptr<CImageWidget> m_Track;
    float m_DragOffset = 0.0f;
    float m_Value = 0.0f;
    float m_Maximum = 1.0f;
    float m_PageSize = 1.0f;
    float m_ButtonStep = 1.0f;
    float m_WheelFactor = 1.0f;
    bool m_Vertical = true;
    core::CNameString88 m_SoundOnDragAndDrop;
    core::CNameString88 m_SoundOnButtonPress;
    core::CNameString88 m_SoundOnSetValue;
};

} // namespace kt::gui
