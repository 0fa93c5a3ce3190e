#pragma once
#include "graphics/Sprite.h"
#include "gui/tree/Widget.h"

#include <boost/intrusive_ptr.hpp>

namespace kt::gui {

// A framed box: a nine-grid frame picture over the whole widget and, optionally, one
// content widget centred inside, drawn and updated by the box and cut at the frame's
// insets. It swallows pointer input and reports a press as "on_mouse_down".
class CImageBoxWidget : public CWidget {
public:
    enum EStretch : int32_t { StretchNo = 0, StretchFit = 1, StretchWidth = 2, StretchHeight = 3, StretchFill = 4 };

    // The box takes the frame picture's size.
    explicit CImageBoxWidget(const char* frameImage = "", const core::CNameString88& id = core::CNameString88(),
                             uint32_t layer = 0, uint32_t eventMask = 0);
    CImageBoxWidget(const graphics::CSprite& frame, const core::CNameString88& id, uint32_t layer,
                    uint32_t eventMask);
    ~CImageBoxWidget() override;

    // Kept alive by the box until replaced; centred in the box. Null removes it.
    void SetContent(const boost::intrusive_ptr<CBaseWidget>& content);
    CBaseWidget* GetContent() const { return m_Content.get(); }
    // Stored for the stretch modes 0 to 4; nothing drawn depends on it yet.
    void SetFitMode(int32_t mode);
    int32_t GetFitMode() const { return m_FitMode; }
    const graphics::CSprite& GetFrame() const { return m_Frame; }

    void SetSize(float width, float height) override;
    bool OnMouseMove(const core::CPoint& point, int modifiers, bool pass) override;
    bool OnMouseDown(const core::CPoint& point, int button, int modifiers, bool pass) override;
    bool OnMouseWheel(const core::CPoint& point, int delta, int modifiers, bool pass) override;
    // Template "imagebox_template" with its "insets"; instance "frame_image", "stretch";
    // a width or height left 0 takes the frame picture's.
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override;
    void Render(graphics::CRenderer& renderer) override;
    // The content is not a child: its tree is updated here.
    void OnUpdate() override;

private:
    void FitFrame();

    graphics::CSprite m_Frame;
    boost::intrusive_ptr<CBaseWidget> m_Content;
    int32_t m_FitMode = StretchFit;
};

} // namespace kt::gui
