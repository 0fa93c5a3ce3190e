#pragma once
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

namespace kt::graphics {
class CSprite;
}

namespace kt::gui {

class CImageWidget;

// A frame picture with a bar picture over it, revealed from the left in proportion to
// the progress (0 to 1): the bar is drawn at the widget's full size and cut off, not
// squeezed.
class CProgressBarWidget : public CWidget {
public:
    explicit CProgressBarWidget(const core::CNameString88& id = core::CNameString88(), uint32_t layer = 0,
                                uint32_t eventMask = 0);
    ~CProgressBarWidget() override;

    // Both drawn as nine grids.
    void SetPictures(const graphics::CSprite& frame, const graphics::CSprite& bar);
    // Clamped to 0 .. 1.
    void SetProgress(float progress);
    float GetProgress() const { return m_Progress; }
    CImageWidget* GetFrame() const { return m_Frame.get(); }
    CImageWidget* GetBar() const { return m_Bar.get(); }

    void SetSize(float width, float height) override;
    // Instance "frame" and "progress" (picture names); a width or height left 0 takes the
    // bar picture's.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;

private:
    void UpdateBar();

    boost::intrusive_ptr<CImageWidget> m_Frame;
    boost::intrusive_ptr<CImageWidget> m_Bar;
    float m_Progress = 0.0f;
};

} // namespace kt::gui
